#pragma once
#include <vector>

#include "platform/PixelMask.h"
#include "platform/Types.h"

// What a window region may hold: the system's polygon count and each polygon's point count.
constexpr int MaxPolygons = 4;
constexpr int MaxPoints = 200;

// A window outline: polygons, each filled by the nonzero rule, combined by XOR.
struct TOutline {
    std::vector<std::vector<TPoint>> Polygons;
    bool PiecesLeftOut = false;  // the picture needed more than the limits: small pieces are missing
};

// The outline of a set of face pixels within the limits. Its fill never holds a background
// pixel; the largest pieces are kept when not all fit, and a hole may join its outline by a
// slit of no width so that more holes fit.
TOutline TraceOutline(const TPixelMask& face);

// The pixels the outline shows within bounds, as the system's window region does.
TPixelMask OutlineFill(const TOutline& outline, const TRect& bounds);
