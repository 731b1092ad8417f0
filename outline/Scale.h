#pragma once
#include <cstdint>

#include "platform/Bmp.h"
#include "platform/PixelMask.h"

// A picture scaled with its face: the colours, and the pixels that belong to the face.
struct TScaledPicture {
    TBitmap Picture;  // without alpha: Face says what shows
    TPixelMask Face;
};

// Each new pixel is the exact average of the source area it covers, edges counted by the
// fraction covered. Colour is averaged over face pixels only, so the edge of the face is never
// blended with the background; a new pixel is face when at least half of its area is, and one
// with no face at all takes the colour of the source's bottom-left pixel.
TScaledPicture Scale(const TBitmap& picture, const TPixelMask& face, std::int32_t Width, std::int32_t Height);

// The picture scaled down, keeping its proportions, until no side is longer than MaxSide; a
// picture that fits comes back as it is.
TScaledPicture ScaleToFit(const TBitmap& picture, const TPixelMask& face, std::int32_t MaxSide);

// The smallest whole factor that makes the shorter side at least MinShorter while the longer
// stays at most MaxSide; 1 when the picture is large enough or the longer side leaves no room.
std::int32_t EnlargeFactor(std::int32_t Width, std::int32_t Height, std::int32_t MinShorter, std::int32_t MaxSide);
// Each pixel made a Factor x Factor block, colours and face alike: no blur.
TScaledPicture Enlarge(const TBitmap& picture, const TPixelMask& face, std::int32_t Factor);
