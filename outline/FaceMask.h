#pragma once
#include <cstdint>

#include "platform/Bmp.h"
#include "platform/PixelMask.h"

constexpr std::int32_t MaxTolerance = 64;
// Removes the speckle a JPEG leaves on a flat background; a lossless edge loses little to it.
constexpr std::int32_t DefaultTolerance = 32;

// True when some pixel is less than half opaque: an alpha channel opaque everywhere says nothing.
bool HasTransparency(const TBitmap& picture);

// The pixels of a picture's face: everything that is not background. With transparency the
// background is what is less than half opaque. Without it the background is what joins the
// picture's border (side by side, not corner to corner) in a colour near the border's most
// common one, so a face's own patches of that colour (white eyes on a white ground) stay face.
// Near: no channel of red, green and blue differs by more than Tolerance (0 to MaxTolerance).
// The mask's bounds are the picture's.
TPixelMask FaceMask(const TBitmap& picture, std::int32_t Tolerance);

// The drawn faces' rule: every pixel not exactly the bottom-left pixel's colour (with an alpha
// channel, every pixel at least half opaque).
TPixelMask KeyColourMask(const TBitmap& picture);
