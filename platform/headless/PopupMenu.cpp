/*
 * Stands in for a menu on screen: the position is logged and the test's popupChoice callback picks
 * the item.
 */
#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    Record("Popup " + std::to_string(x) + "," + std::to_string(y));
    return M().popupChoice ? M().popupChoice(menu, {x, y}) : nullptr;
}

}  // namespace native
