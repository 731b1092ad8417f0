/*
 * Checks how a picture is cut out into a face: by its background, by an oval or as a whole, and
 * how pixels map between the picture and the prepared face. Small pictures are painted from a
 * function of x and y, passed through PrepareFacePicture with a TCutOutChoice, and then probed at
 * chosen pixels. At and Shown translate picture coordinates into the prepared face, which begins
 * at Source and may be enlarged. StartingCutOut is tested for the shape it proposes and the reason
 * it gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "newface/FacePicture.h"
#include "platform/Exception.h"

namespace {

constexpr std::int32_t Side = 80;  // neither scaled down nor enlarged
constexpr std::uint32_t Skin = 0xC08040, Ink = 0x202020, White = 0xFFFFFF;

using TPaint = std::function<std::uint32_t(std::int32_t x, std::int32_t y)>;

// Pixels are appended row by row, so the one at x, y has index y * Side + x.
TBitmap Picture(const TPaint& paint) {
    TBitmap b;
    b.Width = b.Height = Side;
    for (std::int32_t y = 0; y < Side; ++y)
        for (std::int32_t x = 0; x < Side; ++x) b.Pixels.push_back(paint(x, y));
    return b;
}
// Alpha from the colour's top byte: 0 clear, anything else opaque.
TBitmap Transparent(const TPaint& paint) {
    // The alpha has to be read before the top byte is masked off. A clear pixel keeps its colour:
    // 0x00123456 becomes alpha 0 with colour 0x123456, which lets a test notice if that colour
    // shows through.
    TBitmap b = Picture(paint);
    for (std::uint32_t& p : b.Pixels) {
        b.Alpha.push_back(p >> 24 ? 255 : 0);
        p &= 0xFFFFFF;
    }
    return b;
}
// Measures from the pixel's middle, hence the 0.5. Columns 39 and 40 are then equally far from a
// centre at 40, and the discs come out symmetrical.
double Distance(std::int32_t x, std::int32_t y, double cx, double cy) { return std::hypot(x + 0.5 - cx, y + 0.5 - cy); }

// A face on white with two white eyes, a band 24 darker than the ground down the left side.
TBitmap FaceOnWhite() {
    // The eyes are tested first because they lie within the skin's disc, which would otherwise
    // paint over them. Being enclosed by skin, their white does not touch the white ground.
    return Picture([](std::int32_t x, std::int32_t y) -> std::uint32_t {
        if (Distance(x, y, 28, 40) < 5 || Distance(x, y, 52, 40) < 5) return White;
        if (Distance(x, y, 40, 40) < 30) return Skin;
        if (x < 4) return 0xE7E7E7;
        return White;
    });
}

// A pixel of a picture too small to be scaled down, where the prepared face has it.
TPoint At(const TFacePicture& f, std::int32_t x, std::int32_t y) {
    // Gives the top left pixel of the enlarged block. For a point outside Source the result lies
    // outside the prepared face as well.
    return {(x - f.Source.Left) * f.Enlarged, (y - f.Source.Top) * f.Enlarged};
}
// Whether the prepared face's outline shows the pixel.
bool Shown(const TFacePicture& f, std::int32_t x, std::int32_t y) {
    const TPoint p = At(f, x, y);
    return f.Fill.Contains(p.x, p.y);
}

TEST(CutOut, ToleranceDecidesHowNearTheBackgroundMustBe) {
    // The band is 0xFF - 0xE7 = 24 away from white. Up to tolerance 23 it counts as face and
    // Source begins at column 0; from 24 on it goes with the ground and Source begins further
    // right.
    const struct {
        std::int32_t tolerance;
        bool frameIsFace;
    } cases[] = {{0, true}, {23, true}, {24, false}, {MaxTolerance, false}};
    for (const auto& c : cases) {
        const TFacePicture f =
            PrepareFacePicture(FaceOnWhite(), TCutOutChoice{TCutOut::Background, c.tolerance, {}}, "f");
        EXPECT_EQ(f.Source.Left == 0, c.frameIsFace) << c.tolerance;
        EXPECT_TRUE(Shown(f, 40, 40)) << c.tolerance;
        EXPECT_TRUE(Shown(f, 28, 40)) << c.tolerance << ": the eye, enclosed, stays";
    }
}

TEST(CutOut, RightClickTogglesARegionOfLikeColour) {
    const TBitmap picture = FaceOnWhite();
    // Toggles work on regions, not pixels: 28, 40 and 27, 41 lie in the same eye, so the second
    // click undoes the first. The tolerance of 32 used below also takes the band as ground.
    const struct {
        const char* what;
        std::vector<TPoint> toggles;
        bool eye, otherEye, skin, ground;
    } cases[] = {
        {"none", {}, true, true, true, false},
        {"an eye cut away", {{28, 40}}, false, true, true, false},
        {"and taken back", {{28, 40}, {27, 41}}, true, true, true, false},
        {"the ground made face", {{10, 10}}, true, true, true, true},
        {"off the picture: nothing", {{-3, 500}}, true, true, true, false},
    };
    for (const auto& c : cases) {
        const TFacePicture f = PrepareFacePicture(picture, TCutOutChoice{TCutOut::Background, 32, c.toggles}, "f");
        // Source is asked first because ground that was cut away may lie outside it, where there
        // is no prepared pixel to look up.
        const auto at = [&](std::int32_t x, std::int32_t y) { return f.Source.Contains(x, y) && Shown(f, x, y); };
        EXPECT_EQ(at(28, 40), c.eye) << c.what;
        EXPECT_EQ(at(52, 40), c.otherEye) << c.what;
        EXPECT_EQ(at(40, 25), c.skin) << c.what;
        EXPECT_EQ(at(10, 10), c.ground) << c.what;
    }
}

TEST(CutOut, LineArtHasItsEnclosedAreasFilledWhite) {
    // Inks the distances from 30 - width up to 30. Width 3 leaves a clear inside of radius 27,
    // width 20 one of radius 10, so the middle is clear in both and only the thickness differs.
    const auto ring = [](double width) {
        return Transparent([=](std::int32_t x, std::int32_t y) -> std::uint32_t {
            const double d = Distance(x, y, 40, 40);
            return d < 30 && d >= 30 - width ? 0xFF000000 | Ink : 0x00123456;
        });
    };
    {
        const TFacePicture f = PrepareFacePicture(ring(3), TCutOutChoice{}, "f");
        EXPECT_TRUE(f.LineArt);
        // This position also serves for the second cut: taking the inside away leaves the ring's
        // outer edge, and so Source, as it was.
        const TPoint middle = At(f, 40, 40);
        EXPECT_TRUE(f.Fill.Contains(middle.x, middle.y));
        EXPECT_EQ(f.Picture.Pixel(middle.x, middle.y), White);
        // A right click takes the inside away again.
        const TFacePicture cut = PrepareFacePicture(ring(3), TCutOutChoice{TCutOut::Background, 32, {{40, 40}}}, "f");
        EXPECT_FALSE(cut.Fill.Contains(middle.x, middle.y));
    }
    {
        // Thick lines are no line art: the hole stays a hole.
        const TFacePicture f = PrepareFacePicture(ring(20), TCutOutChoice{}, "f");
        EXPECT_FALSE(f.LineArt);
        EXPECT_FALSE(Shown(f, 40, 40));
    }
}

TEST(CutOut, StartsWithAnOvalWhereTheBackgroundCutWouldNotDo) {
    // Depends on x and y alone, so the picture is the same on every run. The unsigned products may
    // wrap, which is well defined.
    const auto noise = [](std::int32_t x, std::int32_t y) {
        std::uint32_t h = std::uint32_t(x) * 73856093u ^ std::uint32_t(y) * 19349663u;
        h = (h ^ (h >> 13)) * 0x5bd1e995u;
        return h & 0xFFFFFF;
    };
    // The pictures fail the background cut from both sides. The line of ground is 80 of 6400
    // pixels, with the noise held to 127 a channel, far from white. The flat colour leaves no face
    // at all, and the speck only 100 pixels of 6400. Where the background cut will do, Why is
    // empty.
    const struct {
        const char* what;
        TBitmap picture;
        TCutOut shape;
        std::string why;
    } cases[] = {
        {"a face on white", FaceOnWhite(), TCutOut::Background, ""},
        {"noise everywhere", Picture(noise), TCutOut::Oval, NoBackgroundOval},
        {"a line of ground",
         Picture([&](std::int32_t x, std::int32_t y) { return x == 0 ? White : noise(x, y) & 0x7F7F7F; }),
         TCutOut::Oval, NoBackgroundOval},
        {"one flat colour", Picture([](std::int32_t, std::int32_t) { return Skin; }), TCutOut::Oval, TooLittleOval},
        {"a speck on white", Picture([](std::int32_t x, std::int32_t y) { return x < 10 && y < 10 ? Skin : White; }),
         TCutOut::Oval, TooLittleOval},
        {"transparency decides",
         Transparent([](std::int32_t x, std::int32_t) { return x < 5 ? 0 : 0xFF000000 | Skin; }), TCutOut::Background,
         ""},
    };
    for (const auto& c : cases) {
        const TCutOutStart start = StartingCutOut(c.picture);
        EXPECT_EQ(start.Shape, c.shape) << c.what;
        EXPECT_EQ(start.Why, c.why) << c.what;
    }
    // The oval over a photo covers most of it and lets nothing of the corners in.
    const TFacePicture f = PrepareFacePicture(Picture(noise), TCutOutChoice{TCutOut::Oval, 32, {}}, "f");
    EXPECT_EQ(f.Source, (TRect{0, 0, Side, Side}));
    // An ellipse filling the square covers pi / 4 of it, about 78.5 percent or 5026 pixels; 75
    // percent asks for 4800 and leaves room for the edge.
    EXPECT_GE(f.Fill.Count() * 100, std::size_t(Side * Side * 75));
    EXPECT_FALSE(f.Fill.Contains(1, 1));
    EXPECT_FALSE(f.Fill.Contains(Side - 2, Side - 2));
    EXPECT_TRUE(f.Fill.Contains(Side / 2, 1));
}

TEST(CutOut, TheWholePictureKeepsAllButTheCorners) {
    // Opaque inside the box from 10, 20 to 70, 60, except where x + y divides by 7. Pixel 10, 20
    // is opaque, as 30 % 7 is 2, so its absence below is due to the shape's corner and not to its
    // alpha; 15, 20 is a clear one.
    const TBitmap picture = Transparent([](std::int32_t x, std::int32_t y) -> std::uint32_t {
        return x >= 10 && x < 70 && y >= 20 && y < 60 && (x + y) % 7 ? 0xFF000000 | Skin : 0;
    });
    const TFacePicture f = PrepareFacePicture(picture, TCutOutChoice{TCutOut::Whole, 32, {}}, "f");
    EXPECT_EQ(f.Source, (TRect{10, 20, 70, 60}));
    EXPECT_FALSE(Shown(f, 10, 20));
    EXPECT_TRUE(Shown(f, 40, 20));
    EXPECT_TRUE(Shown(f, 10, 40));
    // A clear pixel inside the shape is painted white, not left in whatever colour it had.
    EXPECT_EQ(f.Picture.Pixel(At(f, 15, 20).x, At(f, 15, 20).y), White);
}

TEST(CutOut, SourcePixelMapsScaledAndEnlargedPicturesBack) {
    const auto disc = [](std::int32_t size) {
        TBitmap b;
        b.Width = b.Height = size;
        for (std::int32_t y = 0; y < size; ++y)
            for (std::int32_t x = 0; x < size; ++x)
                b.Pixels.push_back(Distance(x, y, size / 2.0, size / 2.0) < size / 2.5 ? Skin : White);
        return b;
    };
    // One size to enlarge, one to keep and one to scale down.
    for (const std::int32_t size : {20, 80, 1000}) {
        const TFacePicture f = PrepareFacePicture(disc(size), TCutOutChoice{}, "f");
        // Each shown pixel maps into the part of the picture it stands for.
        for (const std::int32_t k : {0, f.Picture.Width / 2, f.Picture.Width - 1}) {
            // The disc is symmetrical, so a pixel on the diagonal must map back onto the diagonal.
            // The bounds are the pixel's share of Source: with 800 columns shown as 200, pixel 10
            // may map to 40 up to 44.
            const TPoint p = SourcePixel(f, {k, k});
            EXPECT_EQ(p.x, p.y) << size;
            EXPECT_GE(p.x, f.Source.Left + k * f.Source.Width() / f.Picture.Width) << size;
            EXPECT_LE(p.x, f.Source.Left + (k + 1) * f.Source.Width() / f.Picture.Width) << size;
        }
    }
}

}  // namespace
