#pragma once
#include <cstdint>
#include <vector>

#include "platform/PixelMask.h"
#include "platform/Types.h"

// The closed corner-to-corner loops around a set of pixels, one vertex per unit step, with the
// pixels on the right-hand side (y grows downwards): outlines run clockwise on the screen,
// holes the other way. Each loop starts at its least (vertex, direction), vertices ordered by
// x then y, in the order they are found.
std::vector<std::vector<TPoint>> BoundaryLoops(const TPixelMask& face);

// Twice the loop's area, positive for an outline and negative for a hole.
std::int64_t TwiceSignedArea(const std::vector<TPoint>& loop);
