/*
 * Checks that a face's preview is its picture scaled to a given height, with alpha cutting it to
 * the face's outline. Face builds a picture and a matching outline from the same polygons, so a
 * wrong colour in a visible pixel shows that something outside the outline was mixed in. A table
 * of cases then gives the expected size and the alpha at chosen pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "newface/FacePreview.h"
#include "platform/Exception.h"
#include "platform/PixelMask.h"

namespace {

constexpr std::uint32_t Skin = 0xE03020, Beside = 0x20C040;

using TPolygon = std::vector<TPoint>;

TPolygon Box(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

// A picture of Skin where the polygons (XOR) cover it, Beside elsewhere, with those polygons as its outline.
struct TFace {
    TBitmap picture;
    TFaceGeometry geometry;
};

// Without skinInside the whole picture is Skin. The cases that show the whole picture need this,
// since their polygons enclose little or nothing and would leave it painted Beside.
TFace Face(std::int32_t w, std::int32_t h, const std::vector<TPolygon>& polygons, bool skinInside = true) {
    TFace f;
    f.geometry.NumRegs = static_cast<std::int32_t>(polygons.size());
    for (size_t r = 0; r < polygons.size(); ++r) {
        f.geometry.RegionPointCount[r] = static_cast<std::int32_t>(polygons[r].size());
        for (size_t i = 0; i < polygons[r].size(); ++i) f.geometry.RegionPoints[r][i] = polygons[r][i];
    }
    TPixelMask inside;
    // A pixel covered twice drops out again, so a box inside another box makes a hole.
    for (const TPolygon& p : polygons) inside = TPixelMask::Xor(inside, FillPolygon(p.data(), int(p.size())));
    f.picture.Width = w;
    f.picture.Height = h;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            f.picture.Pixels.push_back(!skinInside || inside.Contains(x, y) ? Skin : Beside);
    return f;
}

struct TProbe {
    std::int32_t x, y;
    std::uint8_t alpha;
};

struct TCase {
    std::string name;
    TFace face;
    // The height asked for, then the size expected. The width keeps the proportions: 120 by 40 at
    // height 32 gives 120 * 32 / 40 = 96, while 1 by 300 would round to nothing and is held at 1.
    std::int32_t height, wantW, wantH;
    std::vector<TProbe> probes;
};

TEST(FacePreview, ScalesThePictureCutToItsOutline) {
    const std::vector<TCase> cases = {
        // Outside 0..64, hole 16..48: at half size the hole is 8..24.
        {"square with a hole",
         Face(64, 64, {Box(0, 0, 64, 64), Box(16, 16, 48, 48)}),
         32,
         32,
         32,
         {{2, 2, 255}, {7, 7, 255}, {8, 8, 0}, {16, 16, 0}, {23, 23, 0}, {24, 24, 255}, {31, 31, 255}}},
        // Half a pixel of face counts as face: the outline ends at 61 of 64, pixel 30 covers 60..62.
        {"edge by halves", Face(64, 64, {Box(0, 0, 61, 64)}), 32, 32, 32, {{29, 5, 255}, {30, 5, 255}, {31, 5, 0}}},
        {"wide picture, left half a face",
         Face(120, 40, {Box(0, 0, 60, 40)}),
         32,
         96,
         32,
         {{0, 0, 255}, {47, 31, 255}, {48, 0, 0}, {95, 31, 0}}},
        {"no outline: the whole picture", Face(40, 80, {}, false), 32, 16, 32, {{0, 0, 255}, {15, 31, 255}}},
        {"polygon 0 under 3 points: the whole picture",
         Face(40, 80, {{{0, 0}, {9, 9}}}, false),
         32,
         16,
         32,
         {{0, 0, 255}, {15, 31, 255}}},
        {"a thread of a picture is a pixel wide", Face(1, 300, {}, false), 32, 1, 32, {{0, 16, 255}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap p = FacePreview(c.face.picture, c.face.geometry, c.height);
        ASSERT_EQ(p.Width, c.wantW);
        ASSERT_EQ(p.Height, c.wantH);
        // The loops below index Alpha by positions in Pixels, so a difference in size must end the
        // test here.
        ASSERT_EQ(p.Alpha.size(), p.Pixels.size());
        for (const TProbe& probe : c.probes)
            EXPECT_EQ(p.Alpha[size_t(probe.y) * size_t(p.Width) + size_t(probe.x)], probe.alpha)
                << "at " << probe.x << "," << probe.y;
        // What shows is the face's own colour, never blended with what lies beside it.
        for (size_t i = 0; i < p.Pixels.size(); ++i)
            if (p.Alpha[i] == 255) {
                // Stops at the first wrong pixel instead of reporting the same fault for a whole
                // area.
                ASSERT_EQ(p.Pixels[i], Skin) << "pixel " << i;
            }
    }
}

// Each call spoils one argument only, an empty picture or a height of 0, so the exception can't
// come from the other.
TEST(FacePreview, RefusesWhatCannotBeScaled) {
    const TFace face = Face(10, 10, {});
    EXPECT_THROW(FacePreview(TBitmap{}, face.geometry, 32), Exception);
    EXPECT_THROW(FacePreview(face.picture, face.geometry, 0), Exception);
}

}  // namespace
