/*
 * Traces drawn shapes with TraceOutline and measures how well the polygons fill them again. Shapes
 * are TInside functions that can be joined with Or and cut with Minus; Draw samples them into a
 * mask, Fill turns an outline back into pixels, and Compare counts the differences in both
 * directions. The two directions are judged differently: no background pixel may come in, while a
 * share of the face may be lost, set for each case. Other tests pin exact corner points and the
 * filling by OutlineFill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"

namespace {

using TInside = std::function<bool(double x, double y)>;

// The pixels of bounds whose centres are inside.
TPixelMask Draw(const TRect& bounds, const TInside& inside) {
    // Sampling at the centre, half a pixel in, means that Box(1, 1, 2, 2) covers the single pixel
    // (1, 1).
    TPixelMask m(bounds);
    for (std::int32_t y = bounds.Top; y < bounds.Bottom; ++y)
        for (std::int32_t x = bounds.Left; x < bounds.Right; ++x) m.Set(x, y, inside(x + 0.5, y + 0.5));
    return m;
}

TInside Disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
// The right and bottom edges are left out, so a box with whole-number edges covers exactly right -
// left by bottom - top pixels, and boxes side by side do not overlap.
TInside Box(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; };
}
// The lambda holds copies of both shapes, so the loops below can write f = Or(f, ...) without f
// coming to refer to itself.
TInside Or(TInside a, TInside b) {
    return [=](double x, double y) { return a(x, y) || b(x, y); };
}
TInside Minus(TInside a, TInside b) {
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}
TInside Star(double cx, double cy, double outer, double inner, int points) {
    return [=](double x, double y) {
        const double angle = std::atan2(y - cy, x - cx), r = std::hypot(x - cx, y - cy);
        // atan2 can be negative, and adding two full turns makes the remainder positive. The
        // position within a sector, 0 to 1, is then folded so that t is 1 at the sector's edges
        // and 0 in its middle, and the rim runs linearly from outer to inner between them.
        const double sector = 2 * std::numbers::pi / points;
        const double t = std::fabs(std::fmod(angle + 4 * std::numbers::pi, sector) / sector * 2 - 1);  // 1 at a tip
        return r <= inner + (outer - inner) * t;
    };
}
// A disc whose rim is cut into teeth: too many for the point limit at small tolerances, and
// narrow gaps that a chord checked against its own stretch of boundary alone would cross.
TInside Cog(double cx, double cy, double r, int teeth, double depth) {
    return [=](double x, double y) {
        const double d = std::hypot(x - cx, y - cy);
        // Numbers the sectors around the circle, two to a tooth: even ones reach the full radius,
        // odd ones stop short by depth. With 76 teeth at radius 56, a sector is about 2.3 pixels
        // wide at the rim.
        const int tooth =
            int(std::floor((std::atan2(y - cy, x - cx) + std::numbers::pi) / (2 * std::numbers::pi) * 2 * teeth));
        return d <= r - depth || (d <= r && tooth % 2 == 0);
    };
}
TInside Noise(std::uint32_t seed) {
    return [=](double x, double y) {
        // Depends on the seed and the pixel alone, not on the order of drawing. The casts drop the
        // half pixel of the centre, and testing two bits keeps about a quarter of the pixels.
        std::uint32_t h = seed ^ (std::uint32_t(x) * 73856093u) ^ (std::uint32_t(y) * 19349663u);
        h = (h ^ (h >> 13)) * 0x5bd1e995u;
        return ((h ^ (h >> 15)) & 3) == 0;
    };
}

// An opaque disc on a clear background with an edge that ramps over a few pixels.
TPixelMask AlphaDisc() {
    TBitmap b;
    b.Width = b.Height = 60;
    b.Pixels.assign(3600, 0x336699);
    for (std::int32_t y = 0; y < 60; ++y)
        for (std::int32_t x = 0; x < 60; ++x) {
            // The distance from the rim, negative inside. The alpha is 255 from 1.5 pixels inside,
            // 0 from 1.5 pixels outside, and falls evenly between. All pixels share one colour, so
            // the alpha alone must shape the face.
            const double d = std::hypot(x + 0.5 - 30, y + 0.5 - 28) - 20;
            b.Alpha.push_back(std::uint8_t(std::lround(std::clamp(0.5 - d / 3, 0.0, 1.0) * 255)));
        }
    return FaceMask(b, 0);
}

// Xor makes a polygon inside another a hole and one inside that hole an island again, so neither
// the order nor the direction of the polygons matters.
TPixelMask Fill(const TOutline& o, const TRect& bounds) {
    TPixelMask fill(bounds);
    for (const auto& p : o.Polygons) fill = TPixelMask::Xor(fill, FillPolygon(p.data(), int(p.size()), bounds));
    return fill;
}

struct TDisagreement {
    std::size_t BackgroundIn = 0, FaceOut = 0;
};

TDisagreement Compare(const TPixelMask& face, const TPixelMask& fill) {
    TDisagreement d;
    const TRect& b = face.Bounds();
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x) {
            d.BackgroundIn += fill.Contains(x, y) && !face.Contains(x, y);
            d.FaceOut += face.Contains(x, y) && !fill.Contains(x, y);
        }
    return d;
}

TEST(TraceOutline, PicturesKeepBackgroundOutAndFitTheLimits) {
    const TRect small{0, 0, 100, 100};
    // The step 1.2566 is about a fifth of a full turn. The rim and five holes make six loops, yet
    // the case expects a single polygon, so the holes have to be joined to the rim.
    const auto fiveHoles = [] {
        TInside f = Disc(50, 50, 45);
        for (int k = 0; k < 5; ++k)
            f = Minus(f, Disc(50 + 25 * std::cos(k * 1.2566), 50 + 25 * std::sin(k * 1.2566), 6));
        return f;
    };
    // The boxes are 10 to 22 pixels wide and equally high, so no two pieces have the same size and
    // the largest four are certain.
    const auto sixPieces = [] {
        TInside f = Disc(30, 30, 25);
        for (int k = 0; k < 5; ++k) f = Or(f, Box(65, 5 + 18 * k, 75 + 3 * k, 15 + 18 * k));
        return f;
    };
    // Where pieces are left out, a limit of 100 percent switches off the check on lost face
    // pixels. In the island case the single pixel at (70, 12) touches the box only at a corner and
    // counts as a piece of its own: ring, hole, box and pixel make four polygons.
    const struct {
        const char* what;
        TPixelMask face;
        bool leftOut;            // pieces left out for the limits
        double mostLostPercent;  // of the face's pixels
        int polygons;
    } cases[] = {
        {"disc", Draw(small, Disc(50, 50, 40)), false, 1, 1},
        {"ring", Draw(small, Minus(Disc(50, 50, 40), Disc(50, 50, 15))), false, 1, 2},
        {"two pieces", Draw(small, Or(Disc(25, 50, 20), Disc(75, 50, 20))), false, 1, 2},
        {"star", Draw(small, Star(50, 50, 45, 18, 5)), false, 1, 1},
        {"ring with an island and a corner touch",
         Draw({0, 0, 80, 80},
              Or(Or(Minus(Disc(30, 30, 24), Disc(30, 30, 10)), Box(60, 5, 70, 12)), Box(70, 12, 71, 13))),
         false, 1, 4},
        {"disc with five holes, slit in", Draw(small, fiveHoles()), false, 1, 1},
        {"six pieces: the largest four", Draw(small, sixPieces()), true, 100, 4},
        {"alpha ramp", AlphaDisc(), false, 1, 1},
        {"one pixel", Draw({0, 0, 3, 3}, Box(1, 1, 2, 2)), false, 1, 1},
        {"the whole picture", Draw({0, 0, 7, 5}, Box(0, 0, 7, 5)), false, 1, 1},
        {"bounds off the origin", Draw({20, 10, 80, 70}, Disc(50, 40, 25)), false, 1, 1},
        {"320 x 320 disc with a bump", Draw({0, 0, 320, 320}, Or(Disc(160, 160, 155), Box(150, 0, 170, 8))), false, 1,
         1},
        {"cog: past the shipped tolerances", Draw({0, 0, 320, 320}, Cog(160, 160, 150, 120, 10)), false, 10, 1},
        {"fine cog: chords alone would let background in", Draw({0, 0, 120, 120}, Cog(60, 60, 56, 76, 5)), false, 15,
         1},
        {"noise", Draw({0, 0, 64, 64}, Noise(7)), true, 100, 4},
        {"nothing", Draw(small, Box(0, 0, 0, 0)), false, 1, 0},
    };
    for (const auto& c : cases) {
        const TOutline o = TraceOutline(c.face);
        const TDisagreement d = Compare(c.face, Fill(o, c.face.Bounds()));
        EXPECT_EQ(d.BackgroundIn, 0u) << c.what;
        EXPECT_LE(o.Polygons.size(), std::size_t(MaxPolygons)) << c.what;
        for (const auto& p : o.Polygons) {
            EXPECT_LE(p.size(), std::size_t(MaxPoints)) << c.what;
            EXPECT_GE(p.size(), 3u) << c.what;
        }
        EXPECT_EQ(o.Polygons.size(), std::size_t(c.polygons)) << c.what;
        EXPECT_EQ(o.PiecesLeftOut, c.leftOut) << c.what;
        // Multiplies rather than divides, so the case with no face compares 0 with 0 instead of
        // dividing by zero.
        EXPECT_LE(double(d.FaceOut) * 100, c.mostLostPercent * double(c.face.Count()))
            << c.what << ": " << d.FaceOut << " face pixels out";
    }
}

TEST(TraceOutline, TooManyPiecesKeepsTheLargestWholeAndSaysSo) {
    TInside f = Disc(20, 20, 15);
    // Five specks of 2 x 1 pixels beside the disc make six pieces, two more than the outline
    // keeps.
    for (int k = 0; k < 5; ++k) f = Or(f, Box(50 + 6 * k, 5, 52 + 6 * k, 6));
    const TPixelMask face = Draw({0, 0, 90, 40}, f);
    const TOutline o = TraceOutline(face);
    ASSERT_EQ(o.Polygons.size(), 4u);
    EXPECT_TRUE(o.PiecesLeftOut);
    const TPixelMask disc = Draw({0, 0, 90, 40}, Disc(20, 20, 15));
    TOutline largest;
    // Takes the first polygon by itself, so the test also requires the largest piece to come
    // first.
    largest.Polygons = {o.Polygons[0]};
    EXPECT_EQ(Compare(disc, Fill(largest, face.Bounds())).FaceOut, 0u);
}

TEST(TraceOutline, LoopsThatFitAreTracedExactlyWithTheirCorners) {
    // A square with a square hole: each loop its own polygon, every corner kept, none added.
    const TPixelMask face = Draw({0, 0, 12, 12}, Minus(Box(1, 2, 9, 10), Box(3, 4, 6, 7)));
    const TOutline o = TraceOutline(face);
    // Compared point for point, so the start and direction count too. With y pointing down, the
    // outer loop runs clockwise and the hole the other way, both starting at their top-left
    // corner.
    const std::vector<std::vector<TPoint>> expected = {{{1, 2}, {9, 2}, {9, 10}, {1, 10}},
                                                       {{3, 4}, {3, 7}, {6, 7}, {6, 4}}};
    EXPECT_EQ(o.Polygons, expected);
    EXPECT_FALSE(o.PiecesLeftOut);
}

TEST(OutlineFill, XorsPolygonsWithinTheBounds) {
    // The outer square reaches past the bounds on all sides and is clipped to their 36 pixels; the
    // inner one takes 2 x 2 out again.
    const TOutline o{{{{-5, -5}, {10, -5}, {10, 10}, {-5, 10}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}, false};
    const TPixelMask fill = OutlineFill(o, {0, 0, 6, 6});
    EXPECT_EQ(fill.Bounds(), (TRect{0, 0, 6, 6}));
    EXPECT_EQ(fill.Count(), 36u - 4u);
    EXPECT_FALSE(fill.Contains(3, 3));
    EXPECT_TRUE(fill.Contains(0, 0));
}

}  // namespace
