/*
 * Turns a window's shape into a mask by filling its parts and combining them by exclusive or.
 */
#include "platform/WindowShape.h"

TPixelMask TWindowShape::Mask(std::int32_t Width, std::int32_t Height) const {
    const TRect bounds{0, 0, Width, Height};
    auto fill = [&](const std::vector<TPoint>& p) { return FillPolygon(p.data(), static_cast<int>(p.size()), bounds); };
    const TPoint all[4] = {{0, 0}, {Width, 0}, {Width, Height}, {0, Height}};
    std::size_t next = 0;
    // Taking the first polygon here moves next to 1; with WholeWindow it stays 0, so the loop
    // combines every polygon.
    TPixelMask shown = WholeWindow        ? FillPolygon(all, 4, bounds)
                       : Polygons.empty() ? TPixelMask()
                                          : fill(Polygons[next++]);
    for (; next < Polygons.size(); ++next) shown = TPixelMask::Xor(shown, fill(Polygons[next]));
    return shown;
}
