#pragma once
#include <cstdint>

#include "platform/Bmp.h"
#include "platform/PixelMask.h"
#include "platform/Types.h"

// How a face is cut out of its picture.
enum class TCutOut {
    Background,  // the background cut away (transparency, or the colour around the picture's border)
    Oval,        // an ellipse over the face's bounds
    Whole,       // the bounds with slightly rounded corners
};

// The shape's pixels within a Width x Height rectangle at the origin.
TPixelMask ShapeMask(TCutOut Shape, std::int32_t Width, std::int32_t Height);

// The 4-connected pixels around At that look alike: with transparency the clear ones when At is
// clear, else the opaque ones whose colour is near At's (no channel further than Tolerance).
TPixelMask LikeRegion(const TBitmap& Picture, TPoint At, std::int32_t Tolerance);

// The face with every area it encloses (background not joined to the border) made face too.
TPixelMask FillEnclosed(const TPixelMask& Face);
