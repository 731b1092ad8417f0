/*
 * Checks painting at two levels: drawing straight onto a TSurface, and forms whose controls
 * repaint after a change. The surface tests read single pixels back, and the large ellipse test
 * compares the fill with an integer formula worked out here. The form tests share a fixture that
 * paints once and then zeroes the painted-pixel count, so what they see comes from their own
 * change followed by Headless::PaintPending. The last test feeds rectangles one by one to
 * GatherPaintRect and compares the list that is left.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/headless/Headless.h"

namespace {

TBitmap Picture(std::int32_t w, std::int32_t h, std::uint32_t fill) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(size_t(w) * size_t(h), fill);
    return b;
}

TEST(Surface, ATransparentPictureLeavesOutExactlyItsCornerColour) {
    TSurface s;
    s.Resize(4, 3);
    s.FillRect(s.Bounds(), 0x112233);
    // Rows run from the top, so the key is Pixels[8], the first of the last row. The four pixels
    // changed below lie in the top row and leave it alone.
    TBitmap b = Picture(4, 3, 0xFFE99A);  // the key: bottom-left pixel's colour
    b.Pixels[0] = 0xFEE99A;               // one off in red
    b.Pixels[1] = 0xFFE89A;               // one off in green
    b.Pixels[2] = 0xFFE99B;               // one off in blue
    // Black must be drawn too: a zero pixel is a colour here, not a mark for clear.
    b.Pixels[3] = 0x000000;
    s.Draw(b, 0, 0, s.Bounds(), true);
    EXPECT_EQ(s.Pixel(0, 0), 0xFEE99Au);
    EXPECT_EQ(s.Pixel(1, 0), 0xFFE89Au);
    EXPECT_EQ(s.Pixel(2, 0), 0xFFE99Bu);
    EXPECT_EQ(s.Pixel(3, 0), 0x000000u);
    EXPECT_EQ(s.Pixel(0, 2), 0x112233u);
    EXPECT_EQ(s.Pixel(3, 1), 0x112233u);
    s.Draw(b, 0, 0, s.Bounds(), false);
    EXPECT_EQ(s.Pixel(0, 2), 0xFFE99Au);
}

TEST(Surface, DrawingIsClippedToTheSurfaceAndTheClip) {
    TSurface s;
    s.Resize(5, 5);
    // The picture covers columns -2 to 1 and rows 3 to 6, so only columns 0 and 1 of rows 3 and 4
    // land on the surface.
    s.Draw(Picture(4, 4, 0xABCDEF), -2, 3, {0, 0, 5, 5}, false);  // partly off every edge
    EXPECT_EQ(s.Pixel(0, 3), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(1, 4), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(2, 4), 0u);
    // Right and bottom are exclusive: this clip lets through the single pixel (1, 1).
    s.Draw(Picture(5, 5, 0x123456), 0, 0, {1, 1, 2, 2}, false);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
    EXPECT_EQ(s.Pixel(2, 2), 0u);
}

TEST(Surface, AnEllipseFillsItsBoxByPixelCentres) {
    TSurface s;
    s.Resize(9, 17);
    // With w = 9 and h = 17 the limit is 81 * 289 = 23409. Pixel (4, 0) gives 16^2 * 81 = 20736
    // and is in; the corner adds 8^2 * 289 = 18496 to that and is out.
    s.FillEllipse({0, 0, 9, 17}, 0xFFFFFF, s.Bounds());
    EXPECT_EQ(s.Pixel(4, 8), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(4, 0), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 8), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Pixel(8, 16), 0u);
}

// The plain formula, exact while w^2 h^2 fits: boxes up to 2^31 wide in 128 bits; i686 has 64 only.
#ifdef __SIZEOF_INT128__
__extension__ typedef __int128 TExact;
#else
typedef std::int64_t TExact;
#endif
// Inside the box the two terms of InEllipse stay below w^2 h^2 each, so their sum is under twice
// that; the factor 4 leaves room to spare. Working in long double keeps the test itself from
// overflowing. With a 64-bit TExact a box 100000 on a side is skipped, as 4 * 10^20 is too much.
bool Checkable(const TRect& box) {
    const long double w = (long double)box.Right - box.Left, h = (long double)box.Bottom - box.Top;
    return w * w * h * h * 4 < (long double)std::numeric_limits<TExact>::max();
}
bool InEllipse(const TRect& box, std::int32_t px, std::int32_t py) {
    const TExact w = TExact(box.Right) - box.Left, h = TExact(box.Bottom) - box.Top;
    // Twice the distance from the box's centre to the pixel's centre, which keeps halves out of
    // the sums: for w = 9, pixel 0 gives -8 and pixel 4 gives 0.
    const TExact X = 2 * (TExact(px) - box.Left) + 1 - w, Y = 2 * (TExact(py) - box.Top) + 1 - h;
    // (X/w)^2 + (Y/h)^2 <= 1 multiplied out, so nothing is divided or rounded; a centre right on
    // the edge counts as inside.
    return X * X * h * h + Y * Y * w * w <= w * w * h * h;
}

TEST(Surface, AnEllipseFillsExactlyThePixelsWhoseCentresItHolds) {
    std::vector<TRect> boxes;
    for (std::int32_t w = 1; w <= 19; ++w)
        for (std::int32_t h = 1; h <= 19; ++h) boxes.push_back({-2, 1, w - 2, h + 1});
    const std::int32_t big = 100000, huge = std::numeric_limits<std::int32_t>::max();
    boxes.insert(boxes.end(), {
                                  {-big / 2 + 8, -big / 2 + 8, big / 2 + 8, big / 2 + 8},  // all inside
                                  {-14637, -14637, big - 14637, big - 14637},              // the edge crosses
                                  {-huge + 20, -7, 20, 26},                                // a right tip
                                  {4, 3, huge, 16},                                        // a left tip
                                  {-(1 << 30), -(1 << 30) + 3, 1 << 30, (1 << 30) + 3},
                              });
    for (const TRect& box : boxes) {
        if (!Checkable(box)) continue;
        SCOPED_TRACE(::testing::Message() << box.Left << "," << box.Top << "," << box.Right << "," << box.Bottom);
        TSurface s;
        s.Resize(16, 16);
        // Smaller than the surface, so columns 0 and 15 and rows 14 and 15 must stay untouched.
        // Boxes up to 3 wide from the first loop end at column 0 and paint nothing.
        const TRect clip{1, 0, 15, 14};
        s.FillEllipse(box, 0xFFFFFF, clip);
        for (std::int32_t y = 0; y < 16; ++y)
            for (std::int32_t x = 0; x < 16; ++x) {
                // box.Contains comes before InEllipse, which keeps X and Y within the range
                // Checkable allowed for.
                const bool expected = clip.Contains(x, y) && box.Contains(x, y) && InEllipse(box, x, y);
                ASSERT_EQ(s.Pixel(x, y), expected ? 0xFFFFFFu : 0u) << x << "," << y;
            }
    }
    // Edges at both ends of 32 bits, further apart than 32 bits say: the middle is inside.
    TSurface s;
    s.Resize(16, 16);
    // This box is 2^32 - 1 wide, too big even for the 128-bit formula, so the expected answer is
    // stated outright.
    s.FillEllipse({-huge - 1, -huge - 1, huge, huge}, 0xFFFFFF, s.Bounds());
    for (std::int32_t y = 0; y < 16; ++y)
        for (std::int32_t x = 0; x < 16; ++x) ASSERT_EQ(s.Pixel(x, y), 0xFFFFFFu) << x << "," << y;
}

class FormPaintTest : public ::testing::Test {
protected:
    FormPaintTest() {
        Headless::Reset();
        form = TComponent::Create<TForm>(&app);
        form->Color = 0x0000FF;
        form->SetBounds(0, 0, 40, 30);
        back = TComponent::Create<TImage>(form);
        // No bounds are set for this image: it takes its 40 x 30 from the picture and so covers
        // the form.
        back->AutoSize = true;
        back->Picture.Assign(Picture(40, 30, 0x00FF00));
        dot = TComponent::Create<TShape>(form);
        dot->BrushColor = dot->PenColor = 0x000000;
        dot->SetBounds(10, 10, 4, 4);
        form->Show();
        Headless::PaintPending();
        // Without this the form's first full paint would be counted in the tests.
        Headless::ResetPaintedPixels();
    }
    TApplication app;
    TForm* form;
    TImage* back;
    TShape* dot;
};

TEST_F(FormPaintTest, ControlsPaintInCreationOrder) {
    EXPECT_EQ(form->Surface().Pixel(11, 11), 0x000000u);
    EXPECT_EQ(form->Surface().Pixel(20, 20), 0x00FF00u);
}

TEST_F(FormPaintTest, AValueAlreadyHeldInvalidatesNothing) {
    dot->SetLeft(10);
    dot->Show();
    back->Show();
    Headless::PaintPending();
    EXPECT_EQ(Headless::PaintedPixels(), 0u);
}

TEST_F(FormPaintTest, AMoveRepaintsTheOldAndTheNewBox) {
    dot->SetLeft(30);
    Headless::PaintPending();
    // Two boxes of 4 x 4. One rectangle spanning both would count 24 * 4 = 96.
    EXPECT_EQ(Headless::PaintedPixels(), 2u * 16u);
    EXPECT_EQ(form->Surface().Pixel(11, 11), 0x00FF00u);
    EXPECT_EQ(form->Surface().Pixel(31, 11), 0x000000u);
}

TEST_F(FormPaintTest, HidingUncoversWhatLiesBeneath) {
    back->Hide();
    Headless::PaintPending();
    EXPECT_EQ(form->Surface().Pixel(20, 20), 0x0000FFu);
    EXPECT_EQ(form->Surface().Pixel(11, 11), 0x000000u);
}

// Both pupils moved in one step go to the screen as one rectangle when that costs few pixels more.
TEST(GatherPaintRect, JoinsWhatLiesNearAndKeepsWhatLiesFarApart) {
    const struct {
        const char* what;
        std::vector<TRect> add;
        std::vector<TRect> gathered;
    } cases[] = {
        {"nothing", {{5, 5, 5, 9}}, {}},
        {"one", {{0, 0, 8, 9}}, {{0, 0, 8, 9}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}},
        {"two pupils side by side", {{10, 20, 18, 29}, {40, 21, 48, 30}}, {{10, 20, 48, 30}}},
        {"far apart", {{0, 0, 10, 10}, {500, 500, 510, 510}}, {{0, 0, 10, 10}, {500, 500, 510, 510}}},
        {"a third joining the first two", {{0, 0, 10, 10}, {1000, 0, 1010, 10}, {10, 0, 1000, 10}}, {{0, 0, 1010, 10}}},
    };
    for (const auto& c : cases) {
        std::vector<TRect> rects;
        // The order matters: in the last case the first two stay apart until the third touches
        // both, and then one rectangle must remain.
        for (const TRect& r : c.add) GatherPaintRect(rects, r);
        EXPECT_EQ(rects, c.gathered) << c.what;
    }
}

}  // namespace
