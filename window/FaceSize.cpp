#include "window/FaceSize.h"

#include <algorithm>

#include "outline/BoundaryLoops.h"
#include "platform/Types.h"

std::int32_t ScaleForDpi(std::int32_t Dpi) {
    const std::int64_t nearest = (2 * std::int64_t(Dpi) + 96) / 192;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(nearest, 1, MaxFaceScale));
}

TWindowShape ScaleShape(const TWindowShape& Shape, std::int32_t Width, std::int32_t Height, std::int32_t Scale) {
    if (Scale <= 1) return Shape;
    // Scaling the corners would move slanted edges off the pixel grid: the shape is traced
    // again around the pixels it shows, each loop combined by exclusive or.
    TWindowShape scaled;
    for (const std::vector<TPoint>& loop : BoundaryLoops(Shape.Mask(Width, Height))) {
        // Only the corners: a straight run of unit steps is one edge.
        std::vector<TPoint> corners;
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TPoint& before = loop[(i + n - 1) % n];
            const TPoint& at = loop[i];
            const TPoint& after = loop[(i + 1) % n];
            const bool straight = (before.x == at.x && at.x == after.x) || (before.y == at.y && at.y == after.y);
            if (!straight) corners.push_back({at.x * Scale, at.y * Scale});
        }
        if (!corners.empty()) scaled.Polygons.push_back(std::move(corners));
    }
    // Showing nothing at all: the system decides as it does at 1x.
    if (scaled.Polygons.empty()) {
        scaled = Shape;
        for (auto& polygon : scaled.Polygons)
            for (TPoint& p : polygon)
                p = {SaturateInt32(std::int64_t(p.x) * Scale), SaturateInt32(std::int64_t(p.y) * Scale)};
    }
    return scaled;
}

namespace {
std::int32_t FloorDiv(std::int64_t v, std::int32_t k) { return SaturateInt32(v >= 0 ? v / k : -((-v + k - 1) / k)); }
}  // namespace

TPupilPlacement PlacePupilsAtScale(std::int32_t CursorX, std::int32_t CursorY, std::int32_t Left, std::int32_t Top,
                                   std::int32_t Scale, const TFaceGeometry& Geometry) {
    if (Scale <= 1) return PlacePupils(CursorX, CursorY, Left, Top, Geometry);
    return PlacePupils(FloorDiv(std::int64_t(CursorX) - Left, Scale), FloorDiv(std::int64_t(CursorY) - Top, Scale), 0,
                       0, Geometry);
}
