/*
 * Checks which pixels of a picture FaceMask takes for the face and which for background. Pictures
 * are drawn from strings by Drawn or from raw values by Picture, and Rows and Face turn the masks
 * back into strings, so a failure shows the shape. Real transparency decides by alpha alone;
 * otherwise the background is what joins the border in the border's colour, within the tolerance.
 * The mazes check that joining against a flood fill written out here, and KeyColourMask is tested
 * for its simpler rule, which ignores joining.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "outline/FaceMask.h"
#include "platform/Exception.h"

namespace {

// A 2 x 2 picture; its bottom-left pixel is the third.
TBitmap Picture(std::vector<std::uint32_t> pixels, std::vector<std::uint8_t> alpha = {}) {
    TBitmap b;
    // Takes the lists as they are, without checking their lengths against 2 x 2, because the error
    // cases below need pictures that do not add up. An empty alpha list stands for a picture
    // without an alpha channel.
    b.Width = b.Height = 2;
    b.Pixels = std::move(pixels);
    b.Alpha = std::move(alpha);
    return b;
}

// Reads the top row and then the bottom one, so "#.#." is a face in the left column.
std::string Face(const TPixelMask& m) {
    std::string s;
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 2; ++x) s += m.Contains(x, y) ? '#' : '.';
    return s;
}

// A picture drawn row by row: '.' the ground, '#' skin, 'o' the ground's colour (say white eyes),
// '~' a colour within 10 of the ground's on each channel.
TBitmap Drawn(std::vector<std::string> rows, std::uint32_t ground = 0xFFFFFF) {
    TBitmap b;
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long.
    b.Height = std::int32_t(rows.size());
    b.Width = std::int32_t(rows[0].size());
    // '~' takes 10 from each channel in one subtraction, 0xFFFFFF becoming 0xF5F5F5. That holds
    // only while no channel of the ground is below 10, or the subtraction borrows from its
    // neighbour.
    for (const std::string& r : rows)
        for (const char c : r) b.Pixels.push_back(c == '#' ? 0xE0A070 : c == '~' ? ground - 0x0A0A0A : ground);
    return b;
}

// Ends each row with '/', so the string shows the mask's shape too. It counts from 0, which suits
// masks whose bounds start at the origin.
std::string Rows(const TPixelMask& m) {
    std::string s;
    for (std::int32_t y = 0; y < m.Bounds().Bottom; ++y) {
        for (std::int32_t x = 0; x < m.Bounds().Right; ++x) s += m.Contains(x, y) ? '#' : '.';
        s += '/';
    }
    return s;
}

// Only what joins the border is background: the face's own patches of the ground's colour stay.
TEST(FaceMask, TheBackgroundIsWhatJoinsTheBorderInTheBordersColour) {
    const std::vector<std::string> face = {
        ".......",  //
        ".#####.",  //
        ".#o#o#.",  //
        ".#####.",  //
        "..#.#..",  // corner to corner the ground does not pass
        ".......",
    };
    // In the second picture 18 of the 20 border pixels are white, so white is the ground although
    // the bottom-left pixel is skin. The speckle differs from white by exactly 10 on each channel:
    // tolerance 10 takes it into the background, and 9 leaves it as face.
    const struct {
        const char* what;
        TBitmap picture;
        std::int32_t tolerance;
        const char* face;
    } cases[] = {
        {"white eyes inside a face on white", Drawn(face), 0, "......./.#####./.#####./.#####./..#.#../......./"},
        {"the border's most common colour, not the bottom-left pixel's",
         Drawn({"#......", ".#####.", ".#o#o#.", ".#####.", "#......"}), 0, "#....../.#####./.#####./.#####./#....../"},
        {"a patch that touches the ground is ground", Drawn({".....", ".###.", ".#o#.", ".#o#.", "....."}), 0,
         "...../.###./.#.#./.#.#./...../"},
        {"speckle within the tolerance", Drawn({"..~..", ".###~", "~#o#.", ".###.", "..~.."}), 10,
         "...../.###./.###./.###./...../"},
        {"speckle past the tolerance", Drawn({"..~..", ".###~", "~#o#.", ".###.", "..~.."}), 9,
         "..#../.####/####./.###./..#../"},
        {"one colour all over", Drawn({"##", "##"}), 0, "../../"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rows(FaceMask(c.picture, c.tolerance)), c.face) << c.what;
}

// Mazes of ground and skin: the background is exactly what a plain 4-way walk from the border
// reaches, however the ground winds.
TEST(FaceMask, TheBackgroundIsWhatAWalkFromTheBorderReaches) {
    std::uint32_t seed = 12345;
    for (int round = 0; round < 40; ++round) {
        TBitmap b;
        // Widths run from 23 to 29 and heights from 17 to 21. As 7 and 5 share no factor, the
        // first 35 rounds all have different sizes.
        b.Width = 23 + round % 7;
        b.Height = 17 + round % 5;
        for (std::int32_t i = 0; i < b.Width * b.Height; ++i) {
            // The wrapping unsigned arithmetic repeats the same mazes on every run. The high bits
            // are used because the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245 + 12345;
            b.Pixels.push_back(((seed >> 16) % 100) < 55 ? 0xFFFFFF : 0xE0A070);
        }
        // The walk below follows 0xFFFFFF alone, so white must also be the colour that FaceMask
        // picks from the border.
        for (std::int32_t x = 0; x < b.Width; ++x) b.Pixels[std::size_t(x)] = 0xFFFFFF;  // white the most common
        std::vector<char> ground(b.Pixels.size(), 0);
        std::vector<TPoint> walk;
        // Marks a pixel when it is pushed, not when it is popped, so none is pushed twice and the
        // walk ends. The range tests stand first in the condition, so an index made from a
        // negative x or y is never used.
        const auto step = [&](std::int32_t x, std::int32_t y) {
            const std::size_t i = std::size_t(y) * std::size_t(b.Width) + std::size_t(x);
            if (x < 0 || y < 0 || x >= b.Width || y >= b.Height || ground[i] || b.Pixels[i] != 0xFFFFFF) return;
            ground[i] = 1;
            walk.push_back({x, y});
        };
        for (std::int32_t y = 0; y < b.Height; ++y)
            for (std::int32_t x = 0; x < b.Width; ++x)
                if (x == 0 || y == 0 || x == b.Width - 1 || y == b.Height - 1) step(x, y);
        while (!walk.empty()) {
            const TPoint p = walk.back();
            walk.pop_back();
            step(p.x - 1, p.y), step(p.x + 1, p.y), step(p.x, p.y - 1), step(p.x, p.y + 1);
        }
        const TPixelMask m = FaceMask(b, 0);
        // A right mask is the exact opposite of ground, so a pixel that is in both or in neither
        // counts as wrong.
        std::size_t unlike = 0;
        for (std::int32_t y = 0; y < b.Height; ++y)
            for (std::int32_t x = 0; x < b.Width; ++x)
                unlike += m.Contains(x, y) == bool(ground[std::size_t(y) * std::size_t(b.Width) + std::size_t(x)]);
        EXPECT_EQ(unlike, 0u) << "round " << round;
    }
}

// Many editors save an alpha channel that is opaque everywhere: the colours decide then. With
// real transparency a clear patch inside the face stays a hole.
TEST(FaceMask, AnOpaqueAlphaChannelCountsAsNone) {
    TBitmap opaque = Drawn({".....", ".###.", ".#o#.", ".###.", "....."});
    opaque.Alpha.assign(opaque.Pixels.size(), 255);
    EXPECT_FALSE(HasTransparency(opaque));
    EXPECT_EQ(Rows(FaceMask(opaque, 0)), "...../.###./.###./.###./...../");
    TBitmap clear = opaque;
    // Index 12 is row 2, column 2 of the 5 x 5 picture, and 127 is one below the least alpha that
    // counts as face. The four indices after it are the corners. The other white border pixels
    // stay opaque and so become face: with real transparency, colour no longer matters.
    clear.Alpha[12] = 127;  // the middle
    for (const int i : {0, 4, 20, 24}) clear.Alpha[std::size_t(i)] = 0;
    EXPECT_TRUE(HasTransparency(clear));
    EXPECT_EQ(Rows(FaceMask(clear, 0)), ".###./#####/##.##/#####/.###./");
}

// The drawn faces' rule, which the art tools trace by: every pixel of the key colour, anywhere.
TEST(KeyColourMask, EveryPixelOfTheBottomLeftColourIsBackground) {
    // The enclosed 'o' becomes background here, while FaceMask keeps such a patch. The top-left
    // '#' shows that the key is taken from the bottom left.
    EXPECT_EQ(Rows(KeyColourMask(Drawn({"#....", ".###.", ".#o#.", ".###.", "....."}))),
              "#..../.###./.#.#./.###./...../");
}

TEST(FaceMask, BackgroundIsTheBordersColourOrWhatIsMostlyClear) {
    // All four pixels lie on the border. Where two colours tie, the expected ground is the
    // bottom-left one, as in the second case. For tolerance 40, the ground 0x426282 reaches up to
    // 0x6A8AAA and down to 0x1A3A5A, while 0x6B is 41 away from 0x42 and stays face.
    const struct {
        const char* what;
        TBitmap picture;
        std::int32_t tolerance;
        const char* face;  // row by row
    } cases[] = {
        {"exactly the bottom-left colour", Picture({0x102030, 0x102031, 0x102030, 0x112030}), 0, ".#.#"},
        {"not the top-left colour", Picture({0xFFFFFF, 0x000000, 0x000000, 0xFFFFFF}), 0, "#..#"},
        {"tolerance reaches 40 on each channel", Picture({0x6A8AAA, 0x6B8AAA, 0x426282, 0x1A3A5A}), 40, ".#.."},
        {"one channel past the tolerance", Picture({0x42426A, 0x426242, 0x424262, 0x6B6262}), 40, "...#"},
        {"alpha 128 is face, 127 background", Picture({1, 1, 1, 1}, {128, 127, 255, 0}), 0, "#.#."},
        {"alpha rules over colour", Picture({5, 5, 5, 9}, {255, 0, 200, 0}), 0, "#.#."},
    };
    for (const auto& c : cases) {
        const TPixelMask m = FaceMask(c.picture, c.tolerance);
        EXPECT_EQ(m.Bounds(), (TRect{0, 0, 2, 2})) << c.what;
        EXPECT_EQ(Face(m), c.face) << c.what;
    }
}

TEST(FaceMask, EmptyPictureHasNoFaceAndBadPicturesSayWhatIsWrong) {
    EXPECT_TRUE(FaceMask(TBitmap{}, 0).Bounds().IsEmpty());
    const struct {
        const char* what;
        TBitmap picture;
        std::int32_t tolerance;
        const char* message;
    } cases[] = {
        {"alpha of the wrong length", Picture({1, 2, 3, 4}, {255}), 0, "1 alpha values for 4 pixels"},
        {"pixels of the wrong length", Picture({1, 2, 3}), 0, "2 x 2 picture with 3 pixels"},
        {"negative tolerance", Picture({1, 2, 3, 4}), -1, "negative colour tolerance -1"},
        {"tolerance past its range", Picture({1, 2, 3, 4}), 65, "colour tolerance 65 is past 64"},
    };
    for (const auto& c : cases) {
        try {
            FaceMask(c.picture, c.tolerance);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            // Looks for the message anywhere in the text, so the exception may put more words
            // around it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
