/*
 * Drives a real window through the toolkit's form and compares the two sides: what the form
 * reports and what the system says of its window, region and pixels. The fixture builds a form
 * with a picture and a round pupil and takes its window handle; the tests then move controls or
 * send messages straight to that window. SendMessage and UpdateWindow return after the message is
 * handled, so results can be checked at once without a message loop. Tests that look at pixels or
 * pending paint areas call ShowAndPaint first, to start with nothing left to paint.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/WindowShape.h"
#include "platform/win32/Backend.h"

namespace {

// Red is in the high byte, blue in the low one. Each value changes when red and blue are swapped,
// so a mix-up of the channel order shows in the pixel checks.
constexpr TColor Orange = 0xFF8000, Blue = 0x0000FF, Back = 0x123456;

TBitmap Plain(std::int32_t w, std::int32_t h, TColor c) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(std::size_t(w) * std::size_t(h), c);
    return b;
}

// An 80 x 60 face-like form at 100,100: a 30 x 20 picture at the top-left and a round pupil.
class FormTest : public ::testing::Test {
protected:
    FormTest() {
        form = TComponent::Create<TForm>(&app);
        form->FormStyle = TFormStyle::fsStayOnTop;
        form->Caption = "Form test";
        form->Color = Back;
        form->SetBounds(100, 100, 80, 60);
        // The picture gets no bounds: AutoSize takes 30 x 20 from the bitmap, at the default
        // position in the corner.
        image = TComponent::Create<TImage>(form);
        image->AutoSize = true;
        image->Picture.Assign(Plain(30, 20, Orange));
        pupil = TComponent::Create<TShape>(form);
        pupil->Shape = TShapeType::stEllipse;
        pupil->BrushColor = Blue;
        pupil->SetBounds(40, 20, 10, 10);
        // The casts give the list one element type; a TImage* and a TShape* together would not
        // deduce. The form itself gets no hint, which the hint test relies on for its empty case.
        for (TControl* c : {static_cast<TControl*>(image), static_cast<TControl*>(pupil)}) {
            c->Hint = "Right click for menu";
            c->ShowHint = true;
        }
        wnd = reinterpret_cast<HWND>(form->Handle());
    }

    // UpdateWindow sends the paint message directly if an area is pending, so the form is painted
    // on return.
    void ShowAndPaint() {
        form->Show();
        ::UpdateWindow(wnd);
    }
    // The box around the area still waiting for a paint, in client coordinates, or an empty TRect
    // if there is none. Asking doesn't validate the area, so a test may look and then paint.
    TRect UpdateBox() const {
        // GetUpdateRgn fills an existing region and doesn't create one, hence the empty one made
        // here.
        const TRegionHandle rgn(::CreateRectRgn(0, 0, 0, 0));
        RECT box{};
        if (::GetUpdateRgn(wnd, rgn.Get(), FALSE) == NULLREGION) return {};
        ::GetRgnBox(rgn.Get(), &box);
        return {box.left, box.top, box.right, box.bottom};
    }

    TApplication app;
    TForm* form = nullptr;
    TImage* image = nullptr;
    TShape* pupil = nullptr;
    HWND wnd = nullptr;
};

// COLORREF keeps red in the low byte, the reverse of TColor: Orange, 0xFF8000, becomes 0x0080FF.
COLORREF OnScreen(TColor c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
// Stands in for a braced TRect inside the test macros, where the commas between the braces would
// split the argument.
TRect R(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) { return {l, t, r, b}; }

}  // namespace

// GoogleTest finds PrintTo through the type's own namespace, so these two stay outside the unnamed
// one. They make a failed comparison show coordinates instead of raw bytes.
void PrintTo(const TRect& r, std::ostream* os) {
    *os << "{" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << "}";
}
void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }

TEST_F(FormTest, IsATopmostPopupOwnedByTheApplicationWindow) {
    EXPECT_EQ(::GetWindow(wnd, GW_OWNER), reinterpret_cast<HWND>(app.Handle()));
    EXPECT_TRUE(::GetWindowLongA(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // WS_CAPTION is in the mask to prove it absent: the form has WS_POPUP and no title bar.
    EXPECT_EQ(::GetWindowLongA(wnd, GWL_STYLE) & (WS_POPUP | WS_CAPTION), WS_POPUP);
    RECT r;
    ::GetWindowRect(wnd, &r);
    // Left and top plus the size: 100 + 80 = 180 and 100 + 60 = 160, with nothing added for a
    // frame.
    EXPECT_EQ(R(r.left, r.top, r.right, r.bottom), R(100, 100, 180, 160));
}

// The application's window carries the taskbar button: a form's show brings it, the program hides it.
TEST_F(FormTest, ShowingItShowsTheApplicationWindowWhichHidingTheTaskbarButtonHidesAgain) {
    const HWND application = reinterpret_cast<HWND>(app.Handle());
    form->Show();
    EXPECT_TRUE(::IsWindowVisible(application));
    EXPECT_TRUE(app.HideTaskbarButton());
    EXPECT_FALSE(::IsWindowVisible(application));
    EXPECT_TRUE(::IsWindowVisible(wnd));
    EXPECT_FALSE(app.HideTaskbarButton());  // it was hidden already
}

TEST_F(FormTest, PaintsItsControlsIntoTheSurfaceAndOntoTheScreen) {
    ShowAndPaint();
    EXPECT_TRUE(::IsWindowVisible(wnd));
    // The picture's first and last pixels, the pupil's centre, the form's last pixel and a bare
    // spot. Each is checked in the form's surface and in the window, so a failure tells drawing
    // from copying to the screen.
    const struct {
        std::int32_t x, y;
        TColor colour;
    } points[] = {{0, 0, Orange}, {29, 19, Orange}, {45, 25, Blue}, {79, 59, Back}, {60, 5, Back}};
    const HDC dc = ::GetDC(wnd);
    for (const auto& p : points) {
        EXPECT_EQ(form->Surface().Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(::GetPixel(dc, p.x, p.y), OnScreen(p.colour)) << p.x << "," << p.y;
    }
    ::ReleaseDC(wnd, dc);
    EXPECT_EQ(UpdateBox(), TRect{}) << "everything painted";
}

TEST_F(FormTest, InvalidatesOnlyWhatChanged) {
    ShowAndPaint();
    // The same bounds the fixture gave it, so this must not cost a repaint.
    pupil->SetBounds(40, 20, 10, 10);
    EXPECT_EQ(UpdateBox(), TRect{}) << "nothing moved";
    pupil->SetBounds(43, 22, 10, 10);
    // The boxes 40,20 to 50,30 and 43,22 to 53,32 joined.
    EXPECT_EQ(UpdateBox(), R(40, 20, 53, 32)) << "the old box and the new";
    ::UpdateWindow(wnd);
    // x 41 is inside the old circle but left of the new box, so it shows whether the old place was
    // cleared; 48,27 is the new centre.
    EXPECT_EQ(form->Surface().Pixel(41, 25), Back);
    EXPECT_EQ(form->Surface().Pixel(48, 27), Blue);
}

TEST_F(FormTest, WhatMovesWhilePaintingAtOnceIsOnScreenWithNothingLeftForAPaint) {
    TShape* other = TComponent::Create<TShape>(form);
    other->Shape = TShapeType::stEllipse;
    other->BrushColor = Orange;
    other->SetBounds(60, 40, 10, 10);
    ShowAndPaint();
    {
        const TForm::TPaintAtOnce atOnce(*form);
        pupil->SetBounds(43, 22, 10, 10);
        {
            // A nested scope: its end must not draw, since the outer one is still open.
            const TForm::TPaintAtOnce inner(*form);
            other->SetBounds(64, 44, 10, 10);
        }
        const HDC dc = ::GetDC(wnd);
        // The pupil has already moved, but its old place is still blue on the screen.
        EXPECT_EQ(::GetPixel(dc, 41, 25), OnScreen(Blue)) << "nothing drawn before the outer scope ends";
        ::ReleaseDC(wnd, dc);
    }
    // The end of the outer scope has drawn both moves and left no area for a later paint message.
    EXPECT_EQ(UpdateBox(), TRect{});
    const HDC dc = ::GetDC(wnd);
    EXPECT_EQ(::GetPixel(dc, 41, 25), OnScreen(Back)) << "the old place";
    EXPECT_EQ(::GetPixel(dc, 48, 27), OnScreen(Blue)) << "the new place";
    EXPECT_EQ(::GetPixel(dc, 61, 45), OnScreen(Back)) << "the other's old place";
    EXPECT_EQ(::GetPixel(dc, 69, 49), OnScreen(Orange)) << "the other's new place";
    ::ReleaseDC(wnd, dc);
    pupil->SetBounds(40, 20, 10, 10);
    // Moving back joins the same two boxes as before, and this time they stay pending.
    EXPECT_EQ(UpdateBox(), R(40, 20, 53, 32)) << "out of the scope, moves wait for the paint again";
}

TEST_F(FormTest, TakesAShapeAsItsRegionAndKeepsItWhenTheSystemRefusesTheNext) {
    const TWindowShape diamond{false, {{{40, 0}, {80, 30}, {40, 60}, {0, 30}}}};
    ASSERT_TRUE(form->SetShape(diamond));
    const POINT same[] = {{40, 0}, {80, 30}, {40, 60}, {0, 30}};
    // The expected region is built from the same corners by the system itself, so EqualRgn
    // compares exact areas and edge rounding can't differ.
    const TRegionHandle expected(::CreatePolygonRgn(same, 4, WINDING));
    const TRegionHandle now(::CreateRectRgn(0, 0, 0, 0));
    // GetWindowRgn copies the window's region into the one passed in and returns its kind; a
    // diamond is no rectangle, hence COMPLEXREGION.
    ASSERT_EQ(::GetWindowRgn(wnd, now.Get()), COMPLEXREGION);
    EXPECT_TRUE(::EqualRgn(now.Get(), expected.Get()));

    EXPECT_FALSE(form->SetShape(TWindowShape{})) << "a shape with nothing to start from";
    ASSERT_EQ(::GetWindowRgn(wnd, now.Get()), COMPLEXREGION);
    EXPECT_TRUE(::EqualRgn(now.Get(), expected.Get())) << "the shape it had";

    // A window the system no longer knows refuses any shape.
    TForm* gone = TComponent::Create<TForm>(&app);
    // Destroyed through the system and not through the form, so that SetShape meets a window that
    // is gone.
    ASSERT_TRUE(::DestroyWindow(reinterpret_cast<HWND>(gone->Handle())));
    EXPECT_FALSE(gone->SetShape(diamond));
}

TEST_F(FormTest, ReportsPressesWithTheirButtonAndSignedPosition) {
    TMouseButton button{};
    TPoint at;
    int presses = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        button = b;
        at = {x, y};
        ++presses;
    };
    // In a window class that asks for double clicks, the second of two quick presses arrives as a
    // DBLCLK message in place of a DOWN. Both must count as a press, or fast clicking would lose
    // every other one.
    const struct {
        UINT msg;
        TMouseButton button;
    } cases[] = {
        {WM_LBUTTONDOWN, TMouseButton::mbLeft},   {WM_LBUTTONDBLCLK, TMouseButton::mbLeft},
        {WM_RBUTTONDOWN, TMouseButton::mbRight},  {WM_RBUTTONDBLCLK, TMouseButton::mbRight},
        {WM_MBUTTONDOWN, TMouseButton::mbMiddle}, {WM_MBUTTONDBLCLK, TMouseButton::mbMiddle},
    };
    for (const auto& c : cases) {
        presses = 0;
        // Off the picture, beyond the window's left edge: a captured press on a monitor to the left.
        ::SendMessageA(wnd, c.msg, 0, MAKELPARAM(static_cast<WORD>(-5), 50));
        EXPECT_EQ(presses, 1) << c.msg;
        EXPECT_EQ(button, c.button) << c.msg;
        EXPECT_EQ(at, (TPoint{-5, 50})) << c.msg;
    }
}

// What the window's messages become: the events with the toolkit's shift state and keys.
TEST_F(FormTest, TheWindowsMessagesBecomeTheFormsEvents) {
    // Each handler adds one line of text, so the single comparison at the end checks the values,
    // the order and that no message caused an extra event.
    std::vector<std::string> events;
    const auto point = [](TShiftState s, int x, int y) {
        return std::to_string(s) + " " + std::to_string(x) + "," + std::to_string(y);
    };
    form->OnMouseMove = [&](TObject*, TShiftState s, int x, int y) { events.push_back("move " + point(s, x, y)); };
    form->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        events.push_back("up " + std::to_string(static_cast<int>(b)) + " " + point(s, x, y));
    };
    form->OnCaptureLost = [&](TObject*) { events.push_back("capture lost"); };
    form->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        events.push_back("key " + std::to_string(key));
        // Zero tells the form that the key was used. The number is logged before, so the list
        // still shows 27.
        if (key == vkEscape) key = 0;
    };
    form->OnEndSession = [&](TObject*) { events.push_back("end of session"); };
    form->OnDisplayChange = [&](TObject*) { events.push_back("displays"); };
    form->OnDpiChange = [&](TObject*, int dpi, const TRect& r) {
        events.push_back("dpi " + std::to_string(dpi) + " " + point(0, r.Left, r.Top) + " " +
                         point(0, r.Width(), r.Height()));
    };
    const auto send = [&](UINT msg, WPARAM wp, LPARAM lp) { return ::SendMessageA(wnd, msg, wp, lp); };
    send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(static_cast<WORD>(-5), 50));
    // The released button is told by the message, not by the flags: the state holds Ctrl and the
    // two other buttons, and mbLeft is logged as 0.
    send(WM_LBUTTONUP, MK_CONTROL | MK_RBUTTON | MK_MBUTTON, MAKELPARAM(300, static_cast<WORD>(-2)));
    send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(wnd));  // its own again: nothing lost
    // lParam is the window that gains the capture; zero means none does, so the form has lost it.
    send(WM_CAPTURECHANGED, 0, 0);
    send(WM_KEYDOWN, VK_ESCAPE, 1);
    send(WM_KEYDOWN, VK_NEXT, 1);
    // TRUE lets the session end. The question raises no event; OnEndSession waits for
    // WM_ENDSESSION with TRUE.
    EXPECT_EQ(send(WM_QUERYENDSESSION, 0, 0), TRUE);
    send(WM_ENDSESSION, FALSE, 0);  // cancelled
    send(WM_ENDSESSION, TRUE, 0);
    send(WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
    // Logged as corner and size: 10,20, then 130 - 10 = 120 by 110 - 20 = 90. It needs to live
    // only until send returns.
    RECT suggested{10, 20, 130, 110};
    send(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "move " + point(ssLeft | ssShift, -5, 50),
                          "up 0 " + point(ssCtrl | ssRight | ssMiddle, 300, -2),
                          "capture lost",
                          "key 27",
                          "key 34",
                          "end of session",
                          "displays",
                          "dpi 144 " + point(0, 10, 20) + " " + point(0, 120, 90),
                      }));
}

TEST_F(FormTest, ClosingTheWindowClosesTheForm) {
    ShowAndPaint();
    bool asked = false;
    // The handler leaves the close action alone, so the checks below show the default: the form is
    // hidden, not destroyed.
    form->OnClose = [&](TObject*, TCloseAction&) { asked = true; };
    ::SendMessageA(wnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(::IsWindowVisible(wnd));
    EXPECT_TRUE(::IsWindow(wnd)) << "a hidden form keeps its window";
}

TEST_F(FormTest, TheHintWindowAsksForTheHintUnderTheCursor) {
    ShowAndPaint();
    const HWND tooltip = form->NativeWindow()->tooltip.Get();
    // One tool covers the whole window, so the text can't be fixed in advance and has to be looked
    // up by the cursor's position at each request.
    ASSERT_EQ(::SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    const struct {
        POINT client;
        std::string hint;
    } cases[] = {{{10, 10}, "Right click for menu"}, {{45, 25}, "Right click for menu"}, {{70, 50}, ""}};
    for (const auto& c : cases) {
        POINT p = c.client;
        ::ClientToScreen(wnd, &p);
        ::SetCursorPos(p.x, p.y);
        // The request the tooltip would send before it shows, made by hand. The real cursor is
        // moved first, in screen coordinates, because the message carries no position.
        NMTTDISPINFOA info{};
        info.hdr.hwndFrom = tooltip;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(wnd);
        info.hdr.code = TTN_GETDISPINFOA;
        ::SendMessageA(wnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        // An ASSERT, since building a std::string from null is undefined. Where there is no hint,
        // as at 70,50, the text must be empty, not null.
        ASSERT_NE(info.lpszText, nullptr);
        EXPECT_EQ(std::string(info.lpszText), c.hint) << c.client.x << "," << c.client.y;
    }
}
