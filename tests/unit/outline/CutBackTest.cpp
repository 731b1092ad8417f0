#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "outline/Trace.h"

namespace {

// A figure with a jagged rim holding a broom: a handle and dozens of bristles two pixels wide.
// No tolerance simplifies the rim within the point limit without letting background in.
TPixelMask FigureWithBroom() {
    TPixelMask m({0, 0, 320, 300});
    for (std::int32_t y = 0; y < 300; ++y)
        for (std::int32_t x = 0; x < 320; ++x) {
            const double dx = x + 0.5 - 135, dy = y + 0.5 - 127, a = std::atan2(dy, dx);
            const bool body = std::hypot(dx, dy) < 96 + 5 * std::sin(a * 150) + 2 * std::sin(a * 405);
            const bool handle = x >= 225 && x < 235 && y >= 40 && y < 240;
            const bool head = x >= 200 && x < 262 && y >= 236 && y < 246;
            const std::int32_t slant = x - (y - 246) / 8 - 200;
            const bool bristle = y >= 246 && y < 290 && slant >= 0 && slant < 62 && slant % 3 == 0;
            m.Set(x, y, body || handle || head || bristle);
        }
    // The arm joining the broom to the figure.
    for (std::int32_t y = 120; y < 132; ++y)
        for (std::int32_t x = 200; x < 230; ++x) m.Set(x, y, true);
    return m;
}

TEST(TraceOutline, ADetailedPieceIsCutBackNeverDropped) {
    const TPixelMask face = FigureWithBroom();
    const TOutline o = TraceOutline(face);
    ASSERT_FALSE(o.Polygons.empty());
    EXPECT_LE(o.Polygons.size(), std::size_t(MaxPolygons));
    for (const auto& p : o.Polygons) EXPECT_LE(p.size(), std::size_t(MaxPoints));
    const TPixelMask fill = OutlineFill(o, face.Bounds());
    std::size_t in = 0, background = 0, faces = 0;
    for (std::int32_t y = 0; y < 300; ++y)
        for (std::int32_t x = 0; x < 320; ++x) {
            faces += face.Contains(x, y);
            in += fill.Contains(x, y);
            background += fill.Contains(x, y) && !face.Contains(x, y);
        }
    EXPECT_EQ(background, 0u);
    EXPECT_GE(in * 100, faces * 80) << in << " of " << faces;
    // Figure, arm, handle and the broom's head are kept; the bristles may be cut back.
    for (const TPoint p : {TPoint{135, 127}, TPoint{215, 125}, TPoint{230, 60}, TPoint{230, 200}, TPoint{240, 240}})
        EXPECT_TRUE(fill.Contains(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_TRUE(o.PiecesLeftOut);
}

// The polygons the figure gets today, point for point: a faster tracer must find the same.
TEST(TraceOutline, TheFigureWithABroomKeepsItsPolygons) {
    const TOutline o = TraceOutline(FigureWithBroom());
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto add = [&](std::int64_t v) { hash = (hash ^ std::uint64_t(v)) * 0x100000001B3ull; };
    for (const auto& polygon : o.Polygons) {
        add(std::int64_t(polygon.size()));
        for (const TPoint p : polygon) add(std::int64_t(p.x) << 32 | std::uint32_t(p.y));
    }
    EXPECT_EQ(hash, 0x8c2767cfdb923fc7ull) << std::hex << hash;
}

}  // namespace
