#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/PixelMask.h"
#include "platform/WindowShape.h"
#include "platform/win32/Backend.h"

namespace {

using TPolygon = std::vector<TPoint>;

struct RegionCase {
    const char* name;
    TWindowShape shape;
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

// On a 100 x 100 window.
const RegionCase Cases[] = {
    {"Rectangle", {false, {Rect(10, 10, 50, 40)}}, {30, 25}, true},
    {"RectangleWithAHole", {false, {Rect(0, 0, 60, 60), Rect(20, 20, 40, 40)}}, {30, 30}, false},
    {"TwoSeparatePieces", {false, {Rect(0, 0, 20, 20), Rect(40, 5, 70, 30)}}, {30, 10}, false},
    {"TwoOverlappingRectanglesLoseTheOverlap", {false, {Rect(0, 0, 40, 30), Rect(20, 10, 60, 50)}}, {30, 20}, false},
    {"FivePointedStarInOneStrokeWithItsPentagon", {false, {Star()}}, {50, 50}, true},
    {"TheWholeWindow", {true, {}}, {99, 99}, true},
    {"TheWholeWindowWithAHole", {true, {Rect(20, 20, 40, 40)}}, {30, 30}, false},
    {"PastTheWindowsEdges", {false, {Rect(-20, -20, 50, 50), Rect(90, 90, 130, 130)}}, {95, 95}, true},
};

void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class Regions : public ::testing::TestWithParam<RegionCase> {};

// A form cut to the shape by the system: what its region shows is what the shape's own mask says.
TEST_P(Regions, SystemRegionsAgreeWithOurOwnFillPixelForPixel) {
    const RegionCase& c = GetParam();
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    form->SetBounds(100, 100, 100, 100);
    ASSERT_TRUE(form->SetShape(c.shape));
    const TRegionHandle rgn(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(reinterpret_cast<HWND>(form->Handle()), rgn.Get()), ERROR);
    const TPixelMask expected = c.shape.Mask(form->Width(), form->Height());
    int wrong = 0;
    std::ostringstream first;
    for (std::int32_t y = 0; y < form->Height(); ++y)
        for (std::int32_t x = 0; x < form->Width(); ++x)
            if (expected.Contains(x, y) != (::PtInRegion(rgn.Get(), x, y) != 0) && wrong++ < 10)
                first << " (" << x << "," << y << (expected.Contains(x, y) ? " ours only)" : " system only)");
    EXPECT_EQ(wrong, 0) << "pixels that differ, the first:" << first.str();
    EXPECT_EQ(::PtInRegion(rgn.Get(), c.probe.x, c.probe.y) != 0, c.probeInside);
}

std::string CaseName(const ::testing::TestParamInfo<RegionCase>& shape) { return shape.param.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, Regions, ::testing::ValuesIn(Cases), CaseName);

namespace {

// Polygons of points strewn over 0..Spread, always the same ones.
TWindowShape Strewn(int Polygons, int Points, std::int32_t Spread) {
    std::uint32_t seed = 21;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(Spread + 1));
    };
    TWindowShape s;
    for (int p = 0; p < Polygons; ++p) {
        s.Polygons.emplace_back();
        for (int i = 0; i < Points; ++i) {
            const std::int32_t x = next();
            s.Polygons.back().push_back({x, next()});
        }
    }
    return s;
}

}  // namespace

// Far past a 124 x 104 window the region is cut to it: what shows is what would have, and the
// system gets a region small enough to take (unclipped, Wine ended the program with an X error).
TEST(RegionLimits, AnOutlineFarPastTheWindowIsCutToIt) {
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    form->SetBounds(100, 100, 124, 104);
    form->Show();
    const TWindowShape shape = Strewn(4, 200, 2000);
    ASSERT_TRUE(form->SetShape(shape));
    app.ProcessMessages();
    const TRegionHandle rgn(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(reinterpret_cast<HWND>(form->Handle()), rgn.Get()), ERROR);
    RECT box;
    ::GetRgnBox(rgn.Get(), &box);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, 124);
    EXPECT_LE(box.bottom, 104);
    const TPixelMask expected = shape.Mask(124, 104);
    int wrong = 0;
    for (std::int32_t y = 0; y < 104; ++y)
        for (std::int32_t x = 0; x < 124; ++x) wrong += expected.Contains(x, y) != (::PtInRegion(rgn.Get(), x, y) != 0);
    EXPECT_EQ(wrong, 0);
}

// Within a large window the same outline still needs more rectangles than an X server takes in
// one request: refused, and the window keeps the shape it had.
TEST(RegionLimits, ARegionOfTooManyRectanglesIsRefused) {
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    form->SetBounds(0, 0, 1000, 700);
    const TWindowShape square{false, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}};
    ASSERT_TRUE(form->SetShape(square));
    EXPECT_FALSE(form->SetShape(Strewn(4, 200, 690)));
    const TRegionHandle rgn(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(reinterpret_cast<HWND>(form->Handle()), rgn.Get()), ERROR);
    RECT box;
    ::GetRgnBox(rgn.Get(), &box);
    EXPECT_EQ(box.right, 10);
}
