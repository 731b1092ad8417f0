/*
 * These tests check on real windows that a scaled face is the 1x face with every picture pixel
 * made into a block. The first compares the window's region at 1x and 2x, then the screen with the
 * form's surface, and last the way back from a screen point to a control. The second sends the
 * system's DPI message to the program's own form and checks its new scale and bounds. The form's
 * bounds are in screen pixels, those of its controls in picture pixels.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/WindowShape.h"
#include "platform/win32/Backend.h"
#include "window/Divo.h"
#include "window/FaceSize.h"

namespace {

constexpr TColor Orange = 0xFF8000, Blue = 0x0000FF, Back = 0x123456;

// A TColor has red in the high byte and a COLORREF has it in the low one, so the channels are
// taken apart and put together again: 0xFF8000 becomes 0x0080FF.
COLORREF OnScreen(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// A 40 x 30 picture at 2x: on the screen every pixel a 2 x 2 block, and the region the one the
// system makes at 1x with every pixel a block.
TEST(FaceSizeWindow, AtTwoTheScreenAndTheRegionShowEveryPixelAsABlock) {
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    form->FormStyle = TFormStyle::fsStayOnTop;
    form->Caption = "Face size test";
    form->Color = Back;
    form->SetPixelScale(2);
    // The size is 40 x 30 times two, in screen pixels, while the controls below are placed within
    // 40 x 30.
    form->SetBounds(100, 100, 80, 60);
    TShape* pupil = TComponent::Create<TShape>(form);
    pupil->Shape = TShapeType::stEllipse;
    pupil->BrushColor = Blue;
    pupil->SetBounds(10, 5, 7, 9);
    TImage* image = TComponent::Create<TImage>(form);
    TBitmap b;
    b.Width = 3;
    b.Height = 2;
    b.Pixels.assign(6, Orange);
    image->Picture.Assign(std::move(b));
    image->AutoSize = true;
    image->SetBounds(30, 20, 3, 2);
    const HWND wnd = reinterpret_cast<HWND>(form->Handle());

    // A hole, a second piece and slanted edges.
    const TWindowShape one{false,
                           {{{0, 0}, {36, 0}, {40, 22}, {3, 30}, {0, 20}},
                            {{5, 10}, {9, 10}, {9, 14}, {5, 14}},
                            {{37, 24}, {40, 28}, {34, 30}}}};
    ASSERT_TRUE(form->SetShape(one));
    // One character for each picture pixel, row by row, so pixel x,y is found at y * 40 + x.
    std::string oneMask;
    const HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies into a region that must already exist. The copy belongs to the test,
    // which uses it for both shapes and deletes it afterwards.
    ASSERT_NE(::GetWindowRgn(wnd, rgn), ERROR);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) oneMask += ::PtInRegion(rgn, x, y) ? '#' : '.';
    ASSERT_TRUE(form->SetShape(ScaleShape(one, 40, 30, 2)));
    ASSERT_NE(::GetWindowRgn(wnd, rgn), ERROR);
    std::string twoMask;
    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 80; x += 2) {
            // The block's top left pixel stands for the block and two of its neighbours must agree
            // with it, so an edge running through a block would be found.
            const bool in = ::PtInRegion(rgn, x, y);
            EXPECT_EQ(in, bool(::PtInRegion(rgn, x + 1, y + 1))) << x << "," << y;
            EXPECT_EQ(in, bool(::PtInRegion(rgn, x + 1, y))) << x << "," << y;
            twoMask += in ? '#' : '.';
        }
    ::DeleteObject(rgn);
    EXPECT_EQ(twoMask, oneMask);

    form->Show();
    ::UpdateWindow(wnd);
    const HDC dc = ::GetDC(wnd);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Pixels outside the region are not part of the window and have nothing of the form to
            // read, so they are skipped.
            if (oneMask[std::size_t(y * 40 + x)] != '#') continue;
            // The surface is read once for each block and the screen four times: d from 0 to 3
            // gives the offsets 0,0 then 1,0 then 0,1 and 1,1.
            const TColor c = form->Surface().Pixel(2 * x, 2 * y);
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(::GetPixel(dc, 2 * x + d % 2, 2 * y + d / 2), OnScreen(c)) << x << "," << y;
        }
    EXPECT_EQ(::GetPixel(dc, 61, 41), OnScreen(Orange));
    EXPECT_EQ(::GetPixel(dc, 67, 41), OnScreen(Back));
    EXPECT_EQ(::GetPixel(dc, 27, 19), OnScreen(Blue));  // the pupil's middle, 13,9 at 1x
    ::ReleaseDC(wnd, dc);
    // A press reaches the control under it in picture pixels.
    EXPECT_EQ(form->ControlAt(61, 41), image);
    // 59 halves to 29, one picture pixel left of the image, where no control lies.
    EXPECT_EQ(form->ControlAt(59, 41), nullptr);
}

// The system's message for a monitor of another DPI: the face at that DPI's scale, its middle
// where it was.
TEST(FaceSizeWindow, TheDpiChangedMessageScalesTheFaceAroundItsMiddle) {
    TApplication app;
    TForm1* f = TComponent::Create<TForm1>(&app);
    TBitmap b;
    b.Width = 60;
    b.Height = 40;
    b.Pixels.assign(2400, Orange);
    f->Face->Picture.Assign(std::move(b));
    f->SetBounds(300, 200, 60, 40);
    const HWND wnd = reinterpret_cast<HWND>(f->Handle());
    // The rectangle the system suggests starts at 0,0, far from the face, so the bounds expected
    // below show that the form works out its own.
    RECT suggested{0, 0, 120, 80};
    const auto bounds = [&] {
        RECT r{};
        ::GetWindowRect(wnd, &r);
        return TRect{r.left, r.top, r.right, r.bottom};
    };
    ::SendMessageA(wnd, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    // 192 is twice the standard 96 DPI.
    EXPECT_EQ(f->PixelScale(), 2);
    // The middle stays at 330,220: half of 120 x 80 on each side gives 270 to 390 and 180 to 260.
    EXPECT_EQ(bounds(), (TRect{270, 180, 390, 260}));
    ::SendMessageA(wnd, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    // 120 DPI is 1.25 times the standard, and the face goes back to its plain 60 x 40 around the
    // same middle, so it is where it began.
    EXPECT_EQ(bounds(), (TRect{300, 200, 360, 240}));
}

}  // namespace
