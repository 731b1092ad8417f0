#pragma once
#include <cstdint>
#include <vector>

#include "platform/PixelMask.h"
#include "platform/Types.h"

// What a window shows of itself: its first part (the whole window, or else the first polygon),
// with each further polygon combined into it by exclusive or, so that a polygon inside another
// cuts a hole. Each polygon is joined back to its first point and filled by the nonzero winding
// rule. A shape with no first part is refused.
struct TWindowShape {
    bool WholeWindow = false;
    std::vector<std::vector<TPoint>> Polygons;

    // The pixels of a Width x Height window that the shape shows.
    TPixelMask Mask(std::int32_t Width, std::int32_t Height) const;
};
