#include <gtest/gtest.h>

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
    TBitmap b = Picture(4, 3, 0xFFE99A);  // the key: bottom-left pixel's colour
    b.Pixels[0] = 0xFEE99A;               // one off in red
    b.Pixels[1] = 0xFFE89A;               // one off in green
    b.Pixels[2] = 0xFFE99B;               // one off in blue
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
    s.Draw(Picture(4, 4, 0xABCDEF), -2, 3, {0, 0, 5, 5}, false);  // partly off every edge
    EXPECT_EQ(s.Pixel(0, 3), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(1, 4), 0xABCDEFu);
    EXPECT_EQ(s.Pixel(2, 4), 0u);
    s.Draw(Picture(5, 5, 0x123456), 0, 0, {1, 1, 2, 2}, false);
    EXPECT_EQ(s.Pixel(1, 1), 0x123456u);
    EXPECT_EQ(s.Pixel(2, 2), 0u);
}

TEST(Surface, AnEllipseFillsItsBoxByPixelCentres) {
    TSurface s;
    s.Resize(9, 17);
    s.FillEllipse({0, 0, 9, 17}, 0xFFFFFF, s.Bounds());
    EXPECT_EQ(s.Pixel(4, 8), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(4, 0), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 8), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(0, 0), 0u);
    EXPECT_EQ(s.Pixel(8, 16), 0u);
}

class FormPaintTest : public ::testing::Test {
protected:
    FormPaintTest() {
        Headless::Reset();
        form = TComponent::Create<TForm>(&app);
        form->Color = 0x0000FF;
        form->SetBounds(0, 0, 40, 30);
        back = TComponent::Create<TImage>(form);
        back->AutoSize = true;
        back->Picture.Assign(Picture(40, 30, 0x00FF00));
        dot = TComponent::Create<TShape>(form);
        dot->BrushColor = dot->PenColor = 0x000000;
        dot->SetBounds(10, 10, 4, 4);
        form->Show();
        Headless::PaintPending();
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

}  // namespace
