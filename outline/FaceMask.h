#pragma once
#include <cstdint>

#include "platform/Bmp.h"
#include "platform/PixelMask.h"

// The pixels of a picture's face: everything that is not background. With an alpha channel the
// background is what is less than half opaque; without one it is the colour of the bottom-left
// pixel, within Tolerance on each of red, green and blue (0 for lossless pictures, a little more
// for JPEG). The mask's bounds are the picture's.
TPixelMask FaceMask(const TBitmap& picture, std::int32_t Tolerance);
