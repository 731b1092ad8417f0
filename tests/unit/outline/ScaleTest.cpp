/*
 * Tests the resizing of a picture together with its face mask: Scale to a given size, ScaleToFit
 * to a longest side, and Enlarge by a whole factor that EnlargeFactor chooses. Pictures are built
 * from pixel lists, and FaceOf marks as face what is not the key colour. The mask travels beside
 * the picture and steers the colours: where a new pixel covers some face, only the face pixels
 * under it are averaged. The results carry no alpha, even when the size does not change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "outline/Scale.h"
#include "platform/Exception.h"

namespace {

constexpr std::uint32_t Key = 0x0000FF;  // the background colour, at the bottom left

TBitmap Picture(std::int32_t w, std::int32_t h, std::vector<std::uint32_t> pixels) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels = std::move(pixels);
    return b;
}

// The face: every pixel that is not the key colour.
TPixelMask FaceOf(const TBitmap& b) {
    TPixelMask m({0, 0, b.Width, b.Height});
    for (std::int32_t y = 0; y < b.Height; ++y)
        for (std::int32_t x = 0; x < b.Width; ++x) m.Set(x, y, b.Pixel(x, y) != Key);
    return m;
}

// Rows follow each other without a separator, so the string for a mask 6 wide is read six
// characters at a time.
std::string Face(const TPixelMask& m) {
    std::string s;
    for (std::int32_t y = m.Bounds().Top; y < m.Bounds().Bottom; ++y)
        for (std::int32_t x = m.Bounds().Left; x < m.Bounds().Right; ++x) s += m.Contains(x, y) ? '#' : '.';
    return s;
}

TEST(Scale, HalvesByExactAveragesOfFourPixels) {
    std::vector<std::uint32_t> pixels;
    // The three moduli are different primes below 256, so each value fits its channel and the
    // pattern does not fall into step with the 2 x 2 blocks.
    for (std::int32_t y = 0; y < 480; ++y)
        for (std::int32_t x = 0; x < 640; ++x)
            pixels.push_back(std::uint32_t(x % 251) << 16 | std::uint32_t(y % 241) << 8 | std::uint32_t(x * y % 199));
    const TBitmap picture = Picture(640, 480, pixels);
    // Blue stays below 199 here, so no pixel equals Key and the whole picture is face; otherwise
    // the plain averages expected below would not hold.
    const TPixelMask all = FaceOf(picture);
    const TScaledPicture s = Scale(picture, all, 320, 240);
    ASSERT_EQ(s.Picture.Width, 320);
    ASSERT_EQ(s.Picture.Height, 240);
    EXPECT_EQ(s.Face.Count(), 320u * 240u);
    for (std::int32_t y = 0; y < 240; y += 7)
        for (std::int32_t x = 0; x < 320; x += 5) {
            std::uint32_t expected = 0;
            for (int shift : {16, 8, 0}) {
                // Works out each channel by itself. Adding 2 before dividing by 4 rounds to the
                // nearest value with halves going up: a sum of 5 gives 1, and a sum of 6 gives 2.
                std::uint32_t sum = 0;
                for (std::int32_t dy = 0; dy < 2; ++dy)
                    for (std::int32_t dx = 0; dx < 2; ++dx)
                        sum += picture.Pixel(2 * x + dx, 2 * y + dy) >> shift & 0xFF;
                expected |= (sum + 2) / 4 << shift;
            }
            ASSERT_EQ(s.Picture.Pixel(x, y), expected) << x << "," << y;
        }
}

TEST(Scale, CoverageFractionsAndTheFaceRule) {
    const std::uint32_t red = 0xF00000, green = 0x00F000;
    // In the first case the red values are 0, 90 and 180. The left pixel is (2 * 0 + 90) / 3 = 30,
    // or 0x1E, and the right one (90 + 2 * 180) / 3 = 150, or 0x96. Half the area is enough to be
    // face. Below that the pixel leaves the face but still takes the colour of the face part,
    // green in the fifth case.
    const struct {
        const char* what;
        TBitmap picture;
        std::int32_t width, height;
        std::vector<std::uint32_t> expected;
        const char* face;
    } cases[] = {
        // Each new pixel covers one source pixel and half the next: weights 2 and 1.
        {"three to two across", Picture(3, 1, {0x000000, 0x5A0000, 0xB40000}), 2, 1, {0x1E0000, 0x960000}, "##"},
        {"three to two down", Picture(1, 3, {0x000000, 0x00005A, 0x0000B4}), 1, 2, {0x00001E, 0x000096}, "##"},
        {"the face's edge keeps its colour", Picture(3, 1, {red, red, Key}), 1, 1, {red}, "#"},
        {"half the area is face", Picture(2, 1, {green, Key}), 1, 1, {green}, "#"},
        {"less than half is not", Picture(3, 1, {green, Key, Key}), 1, 1, {green}, "."},
        {"none, then two thirds", Picture(3, 1, {Key, Key, red}), 2, 1, {Key, red}, ".#"},
        {"only face pixels are averaged", Picture(2, 2, {red, Key, green, Key}), 1, 1, {0x787800}, "#"},
    };
    for (const auto& c : cases) {
        const TScaledPicture s = Scale(c.picture, FaceOf(c.picture), c.width, c.height);
        EXPECT_EQ(s.Picture.Pixels, c.expected) << c.what;
        EXPECT_EQ(Face(s.Face), c.face) << c.what;
        EXPECT_TRUE(s.Picture.Alpha.empty()) << c.what;
    }
}

TEST(ScaleToFit, LongerSideBecomesMaxSide) {
    // The shorter side follows in proportion but never falls below one pixel: 333 x 100 gives 100
    // * 100 / 333, about 30, while 1000 x 3 would give 0.3 and becomes 1.
    const struct {
        std::int32_t w, h, maxSide, width, height;
    } cases[] = {
        {640, 480, 320, 320, 240}, {480, 640, 320, 240, 320}, {333, 100, 100, 100, 30},
        {1000, 3, 100, 100, 1},    {101, 101, 100, 100, 100}, {301, 3, 100, 100, 1},
    };
    for (const auto& c : cases) {
        // One colour other than Key throughout, since this test looks at the sizes alone.
        const TBitmap picture = Picture(c.w, c.h, std::vector<std::uint32_t>(std::size_t(c.w) * std::size_t(c.h), 7));
        const TScaledPicture s = ScaleToFit(picture, FaceOf(picture), c.maxSide);
        EXPECT_EQ(s.Picture.Width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(s.Picture.Height, c.height) << c.w << "x" << c.h;
    }
}

TEST(ScaleToFit, PictureThatFitsComesBackAsItIs) {
    TBitmap picture = Picture(3, 2, {1, 2, 3, 4, 5, Key});
    // The clear pixels do not change the face, which comes from the mask passed in. The longer
    // side equals the limit of 3, the largest that still fits.
    picture.Alpha = {255, 255, 0, 255, 255, 0};
    const TPixelMask face = FaceOf(picture);
    const TScaledPicture s = ScaleToFit(picture, face, 3);
    EXPECT_EQ(s.Picture.Pixels, picture.Pixels);
    EXPECT_EQ(s.Picture.Width, 3);
    EXPECT_TRUE(s.Picture.Alpha.empty());
    EXPECT_EQ(Face(s.Face), Face(face));
}

TEST(Scale, BadSizesSayWhatIsWrong) {
    const TBitmap picture = Picture(2, 2, {1, 2, 3, 4});
    const TPixelMask face = FaceOf(picture);
    EXPECT_THROW(Scale(picture, face, 0, 5), Exception);
    EXPECT_THROW(Scale(TBitmap{}, TPixelMask(), 4, 4), Exception);
    EXPECT_THROW(ScaleToFit(picture, face, 0), Exception);
    try {
        Scale(picture, face, 3, -1);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Scale: cannot scale to 3 x -1");
    }
}

// The smallest whole factor that brings the shorter side to 64 with the longer at most 320.
TEST(EnlargeFactor, SmallestWholeFactorThatReachesTheShorterSideWithinTheLongest) {
    // For 32 x 21, a factor of 3 gives 63, one short, so 4 is needed. For 17 x 100 the limit wins
    // and 3 is the answer, although the shorter side then reaches only 51. A picture already past
    // the limit, or with an empty side, gets 1.
    const struct {
        std::int32_t w, h, factor;
    } cases[] = {
        {16, 16, 4},  {63, 100, 2}, {64, 70, 1},  {32, 21, 4}, {17, 100, 3},  // 4 would make 400
        {16, 320, 1}, {16, 200, 1}, {200, 16, 1}, {80, 30, 3}, {1000, 10, 1}, {0, 10, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(EnlargeFactor(c.w, c.h, 64, 320), c.factor) << c.w << " x " << c.h;
}

TEST(Enlarge, EachPixelBecomesABlockOfItsColourAndItsFace) {
    // Key stands at the end of the first row and in the middle of the second, so a block put in
    // the wrong column or row shows in both the pixels and the mask.
    const TBitmap picture = Picture(3, 2, {1, 2, Key, 4, Key, 6});
    const TScaledPicture s = Enlarge(picture, FaceOf(picture), 2);
    EXPECT_EQ(s.Picture.Width, 6);
    EXPECT_EQ(s.Picture.Height, 4);
    EXPECT_EQ(s.Picture.Pixels, (std::vector<std::uint32_t>{1, 1, 2,   2,   Key, Key, 1, 1, 2,   2,   Key, Key,  //
                                                            4, 4, Key, Key, 6,   6,   4, 4, Key, Key, 6,   6}));
    EXPECT_EQ(Face(s.Face), "####..####..##..####..##");
    EXPECT_THROW(Enlarge(picture, FaceOf(picture), 0), Exception);
    // This would make 12000 x 8000 pixels, which is refused like the factor 0.
    EXPECT_THROW(Enlarge(picture, FaceOf(picture), 4000), Exception);
}

}  // namespace
