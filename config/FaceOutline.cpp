#include "config/FaceOutline.h"

#include <algorithm>

TWindowShape FaceShape(const TFaceGeometry& g) {
    auto polygon = [&](int r) {
        const TPoint* points = g.RegionPoints[r];
        return std::vector<TPoint>(points, points + std::clamp(g.RegionPointCount[r], 0, MaxRegionPoints));
    };
    TWindowShape shape;
    shape.WholeWindow = !(g.NumRegs >= 1 && g.RegionPointCount[0] >= 3);
    if (!shape.WholeWindow) shape.Polygons.push_back(polygon(0));
    for (int r = 1; r < std::min(g.NumRegs, MaxRegions); ++r)
        if (g.RegionPointCount[r] >= 3) shape.Polygons.push_back(polygon(r));
    return shape;
}

TPixelMask FaceOutline(const TFaceGeometry& g, std::int32_t Width, std::int32_t Height) {
    return FaceShape(g).Mask(Width, Height);
}
