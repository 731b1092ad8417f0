// The one file that holds the toolkit's values against the system's.
#include "platform/win32/Win.h"

#include "platform/Keys.h"

static_assert(vkReturn == VK_RETURN && vkEscape == VK_ESCAPE && vkPrior == VK_PRIOR && vkNext == VK_NEXT);
static_assert(vkAdd == VK_ADD && vkSubtract == VK_SUBTRACT && vkOemPlus == VK_OEM_PLUS && vkOemMinus == VK_OEM_MINUS);
