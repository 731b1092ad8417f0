#include "config/FaceOutline.h"

#include <algorithm>

TPixelMask FaceOutline(const TFaceGeometry& g, std::int32_t Width, std::int32_t Height) {
    const TRect bounds{0, 0, Width, Height};
    auto polygon = [&](int r) {
        return FillPolygon(g.RegionPoints[r], std::min(g.RegionPointCount[r], MaxRegionPoints), bounds);
    };
    const TPoint all[4] = {{0, 0}, {Width, 0}, {Width, Height}, {0, Height}};
    // As the window does: polygon 0 counts only when this face gave one.
    TPixelMask fill = g.NumRegs >= 1 && g.RegionPointCount[0] >= 3 ? polygon(0) : FillPolygon(all, 4, bounds);
    for (int r = 1; r < std::min(g.NumRegs, MaxRegions); ++r)
        if (g.RegionPointCount[r] >= 3) fill = TPixelMask::Xor(fill, polygon(r));
    return fill;
}
