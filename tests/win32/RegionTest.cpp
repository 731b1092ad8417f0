#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PixelMask.h"
#include "platform/WinApi.h"
#include "platform/win32/Backend.h"

namespace {

using TPolygon = std::vector<TPoint>;

struct RegionCase {
    const char* name;
    std::vector<TPolygon> polygons;
    TPoint probe;  // a telling point: in the hole, the gap, the overlap, the pentagon...
    bool probeInside;
};

TPolygon Rect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

// Every second point of a regular pentagon: one stroke that crosses itself five times.
TPolygon Star() {
    TPolygon p;
    for (int k = 0; k < 5; ++k) {
        const double a = (-90.0 + 144.0 * k) * 3.14159265358979323846 / 180.0;
        p.push_back({static_cast<std::int32_t>(std::lround(50 + 45 * std::cos(a))),
                     static_cast<std::int32_t>(std::lround(50 + 45 * std::sin(a)))});
    }
    return p;
}

const RegionCase Cases[] = {
    {"Rectangle", {Rect(10, 10, 50, 40)}, {30, 25}, true},
    {"RectangleWithAHole", {Rect(0, 0, 60, 60), Rect(20, 20, 40, 40)}, {30, 30}, false},
    {"TwoSeparatePieces", {Rect(0, 0, 20, 20), Rect(40, 5, 70, 30)}, {30, 10}, false},
    {"TwoOverlappingRectanglesLoseTheOverlap", {Rect(0, 0, 40, 30), Rect(20, 10, 60, 50)}, {30, 20}, false},
    {"FivePointedStarInOneStrokeWithItsPentagon", {Star()}, {50, 50}, true},
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class Regions : public ::testing::TestWithParam<RegionCase> {};

// ApplyFaceRegion's recipe on real GDI regions: the first polygon, then each further one by XOR.
TEST_P(Regions, SystemRegionsAgreeWithOurOwnFillPixelForPixel) {
    const RegionCase& c = GetParam();
    TPixelMask expected = FillPolygon(c.polygons[0].data(), int(c.polygons[0].size()));
    TRegion shape = CreatePolygonRgn(c.polygons[0].data(), int(c.polygons[0].size()), WINDING);
    ASSERT_TRUE(shape.Valid());
    for (std::size_t i = 1; i < c.polygons.size(); ++i) {
        expected = TPixelMask::Xor(expected, FillPolygon(c.polygons[i].data(), int(c.polygons[i].size())));
        const TRegion next = CreatePolygonRgn(c.polygons[i].data(), int(c.polygons[i].size()), WINDING);
        ASSERT_NE(CombineRgn(shape, shape, next, RGN_XOR), ERROR);
    }
    const HRGN rgn = shape.Get()->region.Get();
    RECT box;
    ASSERT_NE(::GetRgnBox(rgn, &box), ERROR);
    const TRect area = TRect{box.left, box.top, box.right, box.bottom}.Union(expected.Bounds());
    int wrong = 0;
    std::ostringstream first;
    for (std::int32_t y = area.Top - 1; y <= area.Bottom; ++y)
        for (std::int32_t x = area.Left - 1; x <= area.Right; ++x)
            if (expected.Contains(x, y) != (::PtInRegion(rgn, x, y) != 0) && wrong++ < 10)
                first << " (" << x << "," << y << (expected.Contains(x, y) ? " ours only)" : " system only)");
    EXPECT_EQ(wrong, 0) << "pixels that differ, the first:" << first.str();
    EXPECT_EQ(::PtInRegion(rgn, c.probe.x, c.probe.y) != 0, c.probeInside);
}

std::string CaseName(const ::testing::TestParamInfo<RegionCase>& shape) { return shape.param.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, Regions, ::testing::ValuesIn(Cases), CaseName);
