#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "config/FaceDescription.h"
#include "config/NewFace.h"
#include "config/Settings.h"
#include "eyes/Blink.h"
#include "eyes/Pupils.h"
#include "newface/EyeWhites.h"
#include "platform/Surface.h"
#include "platform/headless/Headless.h"

namespace {

constexpr TColor Skin = 0xC08050;
constexpr double Pi = 3.14159265358979323846;
constexpr std::int32_t WindowLeft = 400, WindowTop = 300;

// The face's section as the settings file holds it, read back by the face window's reader.
TFaceGeometry Written(const TNewFace& face) {
    Headless::Reset();
    Headless::TTempFolder folder;
    TNewFace f = face;
    f.Name = "Mine";
    f.Outline = {{{0, 0}, {200, 0}, {200, 200}, {0, 200}}};
    folder.Write("glimsy.ini", IniText::Apply("", AddFaceChanges("", f)));
    TIniFile ini(SettingsFile);
    TFaceGeometry g;
    EXPECT_TRUE(ReadFaceDescription(ini, "Mine", g));
    return g;
}

TBitmap Painted(const TNewFace& face) {
    TBitmap b;
    b.Width = b.Height = 200;
    b.Pixels.assign(200 * 200, Skin);
    PaintWhites(b, face);
    return b;
}

// Cursors all around each eye, near (every pixel close by) and far (rings out to the ends of
// 32 bits), with the window at a fixed place.
std::vector<TPoint> CursorsAround(const TFaceGeometry& g) {
    std::vector<TPoint> cursors;
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max(),
                           Min = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t ex : {g.LeftEyeX, g.RightEyeX}) {
        const std::int32_t cx = WindowLeft + ex, cy = WindowTop + g.LeftEyeY;
        for (std::int32_t dy = -30; dy <= 30; ++dy)
            for (std::int32_t dx = -30; dx <= 30; ++dx) cursors.push_back({cx + dx, cy + dy});
        for (const double r : {40.0, 100.0, 1000.0, 5000.0, 1e6})
            for (int a = 0; a < 360; a += 3)
                cursors.push_back({static_cast<std::int32_t>(cx + r * std::cos(a * Pi / 180)),
                                   static_cast<std::int32_t>(cy + r * std::sin(a * Pi / 180))});
    }
    for (const std::int32_t x : {Min, 0, Max})
        for (const std::int32_t y : {Min, 0, Max}) cursors.push_back({x, y});
    return cursors;
}

// The first cursor for which a pupil's box leaves its white (the rim not counted), or "".
std::string Escape(const TBitmap& pic, const TFaceGeometry& g) {
    auto onWhite = [&](std::int32_t left, std::int32_t top) {
        for (std::int32_t y = top; y < top + g.PupH; ++y)
            for (std::int32_t x = left; x < left + g.PupW; ++x)
                if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height || pic.Pixel(x, y) != WhiteColor) return false;
        return true;
    };
    for (const TPoint c : CursorsAround(g)) {
        const TPupilPlacement p = PlacePupils(c.x, c.y, WindowLeft, WindowTop, g);
        if (!onWhite(p.Left1, p.Top1) || !onWhite(p.Left2, p.Top2))
            return "cursor " + std::to_string(c.x) + "," + std::to_string(c.y);
    }
    return "";
}

// Grows or shrinks pupils or whites a pixel at a time until the next size is not offered.
void ToTheLimit(TPoint a, TPoint b, TNewFace& f, std::int32_t pupils, std::int32_t whites) {
    while (SizeEyes(a, b, f, f.PupW + pupils, f.PupH + pupils, f.EyeW + whites, f.EyeH + whites)) {
    }
}

const struct TEyesCase {
    const char* why;
    TPoint first, second;
} EyesCases[] = {
    {"the shipped faces' distance", {60, 60}, {74, 60}},
    {"an odd distance, the eyes at two heights", {60, 60}, {75, 63}},
    {"as close as the window lets them be", {60, 60}, {60 + LeastEyeDistance(), 60}},
    {"far apart, the right eye first", {150, 90}, {50, 90}},
};

const struct TSizing {
    const char* why;
    std::int32_t pupils, whites;  // each step, until the next is refused
} Sizings[] = {
    {"as suggested", 0, 0},         {"the largest pupils", 1, 0}, {"the smallest pupils", -1, 0},
    {"the smallest whites", 0, -1}, {"the largest whites", 0, 1},
};

TEST(EyeWhites, ThePupilsStayOnTheirWhitesWhereverTheCursorIsAndTheFaceBlinks) {
    for (const TEyesCase& e : EyesCases)
        for (const TSizing& s : Sizings) {
            SCOPED_TRACE(std::string(e.why) + ", " + s.why);
            TNewFace f;
            SuggestEyes(e.first, e.second, f);
            if (s.pupils || s.whites) ToTheLimit(e.first, e.second, f, s.pupils, s.whites);
            const TFaceGeometry g = Written(f);
            EXPECT_TRUE(g.Blink);
            EXPECT_EQ(g.EyeW, f.EyeW);
            EXPECT_EQ(g.EyeH, f.EyeH);
            const TBitmap pic = Painted(f);
            EXPECT_EQ(Escape(pic, g), "");
            // The pupils go somewhere: across the white between a cursor far left and far right.
            const TPupilPlacement left = PlacePupils(-100000, WindowTop + g.LeftEyeY, WindowLeft, WindowTop, g);
            const TPupilPlacement right = PlacePupils(100000, WindowTop + g.LeftEyeY, WindowLeft, WindowTop, g);
            EXPECT_GT(right.Left1, left.Left1);
            EXPECT_GT(right.Left2, left.Left2);
        }
}

// The white is exactly what the lid covers, its edge dark, the face two rows above it (where
// the lid takes its colour) and around it untouched.
TEST(EyeWhites, AWhiteIsTheLidsEllipseWithADarkRim) {
    for (const TEyesCase& e : EyesCases) {
        SCOPED_TRACE(e.why);
        TNewFace f;
        SuggestEyes(e.first, e.second, f);
        const TBitmap pic = Painted(f);
        const TFaceGeometry g = Written(f);
        TSurface lids;
        lids.Resize(pic.Width, pic.Height);
        for (int eye = 0; eye < 2; ++eye) lids.FillEllipse(EyeBox(g, eye), 1, lids.Bounds());
        auto painted = [&](std::int32_t x, std::int32_t y) {
            return x >= 0 && y >= 0 && x < pic.Width && y < pic.Height && pic.Pixel(x, y) != Skin;
        };
        std::size_t differ = 0, rimless = 0;
        for (std::int32_t y = 0; y < pic.Height; ++y)
            for (std::int32_t x = 0; x < pic.Width; ++x) {
                differ += painted(x, y) != (lids.Pixel(x, y) == 1);
                const bool edge = painted(x, y) && (!painted(x - 1, y) || !painted(x + 1, y) || !painted(x, y - 1) ||
                                                    !painted(x, y + 1));
                rimless += edge && pic.Pixel(x, y) != WhiteRimColor;
            }
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(rimless, 0u);
        for (int eye = 0; eye < 2; ++eye) {
            const TRect box = EyeBox(g, eye);
            const std::int32_t middleX = (eye == 0 ? g.LeftEyeX : g.RightEyeX) + g.PupW / 2;
            EXPECT_EQ(pic.Pixel(middleX, g.LeftEyeY + 7 + g.PupH / 2), WhiteColor);
            EXPECT_EQ(pic.Pixel(box.Left + box.Width() / 2, box.Top - 2), Skin);
        }
    }
}

// At the edge of the picture the whites are cut, and the picture's own alpha made opaque there.
TEST(EyeWhites, WhitesPastThePicturesEdgeAreCut) {
    TNewFace f;
    SuggestEyes({1, 1}, {31, 1}, f);
    TBitmap b;
    b.Width = 32;
    b.Height = 8;
    b.Pixels.assign(32 * 8, Skin);
    b.Alpha.assign(32 * 8, 0);
    TPixelMask marked({0, 0, 32, 8});
    PaintWhites(b, f, &marked);
    EXPECT_GT(marked.Count(), 0u);
    for (std::int32_t y = 0; y < 8; ++y)
        for (std::int32_t x = 0; x < 32; ++x) {
            const std::size_t i = std::size_t(y) * 32 + std::size_t(x);
            EXPECT_EQ(marked.Contains(x, y), b.Pixels[i] != Skin) << x << "," << y;
            EXPECT_EQ(marked.Contains(x, y), b.Alpha[i] == 255) << x << "," << y;
        }
}

// A size is refused only when even the least reach, a pixel each way, would take a pupil off
// its white with the real pupil rule; refused, nothing changes.
TEST(EyeWhites, APupilSizeTheWhitesCannotHoldIsNotOffered) {
    for (const TEyesCase& e : EyesCases)
        for (const TSizing& s : {Sizings[1], Sizings[3]}) {
            SCOPED_TRACE(std::string(e.why) + ", " + s.why);
            TNewFace f;
            SuggestEyes(e.first, e.second, f);
            ToTheLimit(e.first, e.second, f, s.pupils, s.whites);
            const TNewFace limit = f;
            TNewFace refused = f;
            refused.PupW += s.pupils, refused.PupH += s.pupils;
            refused.EyeW += s.whites, refused.EyeH += s.whites;
            EXPECT_FALSE(SizeEyes(e.first, e.second, f, refused.PupW, refused.PupH, refused.EyeW, refused.EyeH));
            EXPECT_EQ(Written(f).PupW, limit.PupW);
            EXPECT_EQ(f.EyeW, limit.EyeW);
            EXPECT_EQ(f.Dim, limit.Dim);
            PlaceEyes(e.first, e.second, refused);
            refused.Dim = refused.Dim2 = refused.DimY = 1;
            EXPECT_NE(Escape(Painted(refused), Written(refused)), "");
        }
}

// Whites grow no wider than the eyes are apart; pupils and whites have their least sizes.
TEST(EyeWhites, SizesOutsideTheirBoundsAreRefused) {
    const TPoint a{60, 60}, b{88, 60};
    TNewFace f;
    SuggestEyes(a, b, f);
    EXPECT_EQ(f.EyeW, 24);  // 12 for 14 apart, as the shipped faces
    EXPECT_TRUE(SizeEyes(a, b, f, f.PupW, f.PupH, 28, 28));
    EXPECT_FALSE(SizeEyes(a, b, f, f.PupW, f.PupH, 29, 29));
    EXPECT_FALSE(SizeEyes(a, b, f, 1, f.PupH, f.EyeW, f.EyeH));
    EXPECT_FALSE(SizeEyes(a, b, f, 2, 2, 2, 20));
    EXPECT_EQ(f.EyeW, 28);
}

}  // namespace
