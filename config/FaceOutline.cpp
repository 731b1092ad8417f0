/*
 * Chooses which polygons cut a face's window, and derives a fallback box or a pixel mask from that
 * choice. The mask is made from the same shape as the window, so the two follow the same rules.
 */
#include "config/FaceOutline.h"

#include <algorithm>

TWindowShape FaceShape(const TFaceGeometry& g) {
    auto polygon = [&](int r) {
        const TPoint* points = g.RegionPoints[r];
        return std::vector<TPoint>(points, points + std::clamp(g.RegionPointCount[r], 0, MaxRegionPoints));
    };
    TWindowShape shape;
    // Fewer than three points enclose no area. Further polygons are still added below when the
    // window is whole.
    shape.WholeWindow = !(g.NumRegs >= 1 && g.RegionPointCount[0] >= 3);
    if (!shape.WholeWindow) shape.Polygons.push_back(polygon(0));
    for (int r = 1; r < std::min(g.NumRegs, MaxRegions); ++r)
        if (g.RegionPointCount[r] >= 3) shape.Polygons.push_back(polygon(r));
    return shape;
}

TWindowShape BoundingBoxShape(const TWindowShape& Shape, std::int32_t Width, std::int32_t Height) {
    TWindowShape box{true, {}};
    if (Shape.WholeWindow) return box;
    // The box starts inside out, so a shape with no points inside the window leaves l >= r or t >=
    // b. In a window 100 wide, x from -20 to 40 gives 0 to 40, while 120 to 150 gives 100 to 100
    // and the whole window is kept.
    std::int32_t l = Width, t = Height, r = 0, b = 0;
    for (const auto& polygon : Shape.Polygons)
        for (const TPoint& p : polygon) {
            l = std::min(l, std::max(p.x, 0));
            t = std::min(t, std::max(p.y, 0));
            r = std::max(r, std::min(p.x, Width));
            b = std::max(b, std::min(p.y, Height));
        }
    if (l < r && t < b) box = {false, {{{l, t}, {r, t}, {r, b}, {l, b}}}};
    return box;
}

TPixelMask FaceOutline(const TFaceGeometry& g, std::int32_t Width, std::int32_t Height) {
    return FaceShape(g).Mask(Width, Height);
}
