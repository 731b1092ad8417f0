/*
 * A modal dialog is run in real Windows windows, and what the system shows is compared with what
 * the toolkit's objects hold. ShowModal blocks until the dialog closes, so each test hands it a
 * function that a timer runs inside the modal loop. That function plays the user and has to end by
 * closing the dialog, or the test would never return. Values seen in the loop are kept in locals
 * and mostly checked afterwards, when the dialog is hidden again.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/win32/Backend.h"

namespace {

// A small modal dialog like the about box: a text, a radio button, a default OK button and a label.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        // A second, visible window is needed to see that the modal dialog disables the others and
        // enables them again.
        other = TComponent::Create<TForm>(&app);
        other->SetBounds(10, 10, 50, 50);
        other->Show();
        dialog = TComponent::Create<TForm>(&app);
        dialog->Caption = "Dialog test";
        dialog->BorderStyle = TBorderStyle::bsDialog;
        dialog->Position = TPosition::poDesktopCenter;
        dialog->SetClientSize(300, 200);
        label = TComponent::Create<TLabel>(dialog);
        label->SetBounds(10, 10, 120, 30);
        label->Caption = "WWWWWW";
        // The colour is pure blue, which the painting test counts; large bold letters give plenty
        // of such pixels.
        label->Font = {"Arial", 24, true, 0x0000FF};
        label->Transparent = true;
        memo = TComponent::Create<TMemo>(dialog);
        memo->SetBounds(10, 50, 200, 100);
        memo->ReadOnly = true;
        memo->Lines.Add("first line");
        memo->Lines.Add("second line");
        memo->TabOrder = 1;
        radio = TComponent::Create<TRadioButton>(dialog);
        radio->SetBounds(220, 50, 17, 17);
        radio->OnClick = [this](TObject*) { ++radioClicks; };
        radio->TabOrder = 2;
        ok = TComponent::Create<TButton>(dialog);
        ok->SetBounds(210, 160, 80, 30);
        ok->Caption = "OK";
        ok->Default = true;
        ok->ModalResult = mrOk;
        // OK comes first in the tab order although it is created last, ahead of the radio button
        // and the memo.
        ok->TabOrder = 0;
    }

    // The control needs its system window for this, so the tests call it from inside the modal
    // loop.
    static HWND Of(TWinControl* c) { return c->NativeControl()->window.Get(); }
    HWND Wnd() { return reinterpret_cast<HWND>(dialog->Handle()); }

    // Shows the dialog modally; the user's part runs once from a timer inside its loop.
    int ShowModal(std::function<void()> user) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(20);
        // The timer is switched off before the user's part runs, so that a part which handles
        // messages itself can't be started a second time. Both captures are copies, as the
        // function has to live as long as the timer.
        t->SetOnTimer([t, user](TObject*) {
            t->SetEnabled(false);
            user();
        });
        return dialog->ShowModal();
    }

    TApplication app;
    TForm* other = nullptr;
    TForm* dialog = nullptr;
    TLabel* label = nullptr;
    TMemo* memo = nullptr;
    TRadioButton* radio = nullptr;
    TButton* ok = nullptr;
    int radioClicks = 0;
};

// The keys are posted, not sent, so that they pass through the modal loop, where Enter and Escape
// are turned into button presses. The high bits in the key-up message say that the key was down
// and is being released.
void Key(HWND target, WPARAM key) {
    ::PostMessageA(target, WM_KEYDOWN, key, 1);
    ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndTheOtherWindowsWaitMeanwhile) {
    bool otherEnabled = true;
    const int result = ShowModal([&] {
        // This has to be read inside the loop: once ShowModal returns, the other window is enabled
        // again, as the check below wants.
        otherEnabled = ::IsWindowEnabled(reinterpret_cast<HWND>(other->Handle())) != 0;
        Key(::GetFocus(), VK_RETURN);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(otherEnabled);
    EXPECT_TRUE(::IsWindowEnabled(reinterpret_cast<HWND>(other->Handle())));
    EXPECT_FALSE(::IsWindowVisible(Wnd()));
}

TEST_F(DialogTest, EscapeAndTheCloseBoxCancel) {
    // The same dialog is shown twice, so a cancelled one must be fit to be shown again.
    EXPECT_EQ(ShowModal([&] { Key(::GetFocus(), VK_ESCAPE); }), mrCancel);
    EXPECT_EQ(ShowModal([&] { ::PostMessageA(Wnd(), WM_CLOSE, 0, 0); }), mrCancel);
}

TEST_F(DialogTest, TheSystemControlsShowAndReportWhatTheToolkitHolds) {
    std::string memoText, okText;
    bool checked = false, memoReadOnly = false;
    const int result = ShowModal([&] {
        char text[256] = {};
        ::GetWindowTextA(Of(memo), text, sizeof text);
        memoText = text;
        ::GetWindowTextA(Of(ok), text, sizeof text);
        okText = text;
        // The style bit is the system's own view of ReadOnly, not the toolkit's field read back.
        memoReadOnly = (::GetWindowLongA(Of(memo), GWL_STYLE) & ES_READONLY) != 0;
        ::SendMessageA(Of(radio), BM_CLICK, 0, 0);
        // BM_CLICK was sent, not posted, so the click has been dealt with by the time the state is
        // asked for.
        checked = ::SendMessageA(Of(radio), BM_GETCHECK, 0, 0) == BST_CHECKED;
        ::SendMessageA(Of(ok), BM_CLICK, 0, 0);
    });
    // Every line ends with a line break, the last one too.
    EXPECT_EQ(memoText, "first line\r\nsecond line\r\n");
    EXPECT_TRUE(memoReadOnly);
    EXPECT_EQ(okText, "OK");
    EXPECT_EQ(radioClicks, 1);
    EXPECT_TRUE(radio->Checked());
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, mrOk);
}

TEST_F(DialogTest, HasTheClientSizeAskedForCentredOnTheWorkArea) {
    RECT client{}, outer{}, work{};
    // The rectangles are taken while the dialog is open, before OK is clicked.
    ShowModal([&] {
        ::GetClientRect(Wnd(), &client);
        ::GetWindowRect(Wnd(), &outer);
        ::SendMessageA(Of(ok), BM_CLICK, 0, 0);
    });
    // A client rectangle starts at 0,0, so its right and bottom are the width and the height.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // An odd difference can't be halved evenly: a window 305 wide on an area of 1024 starts at 359
    // and ends at 664, which gives a middle of 511 against 512.
    EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);
    EXPECT_EQ(dialog->Left(), outer.left);
    EXPECT_EQ(dialog->Top(), outer.top);
}

TEST_F(DialogTest, PaintsTheSystemsFaceColourAndTheLabelsText) {
    int textPixels = 0;
    COLORREF background = CLR_INVALID;
    // UpdateWindow carries out a waiting paint at once; without it the pixels could be read before
    // the dialog has drawn them.
    ShowModal([&] {
        ::UpdateWindow(Wnd());
        const HDC dc = ::GetDC(Wnd());
        // This point lies right of the label, which ends at 130, and above the memo, which begins
        // at 50, so it shows the bare dialog.
        background = ::GetPixel(dc, 150, 20);
        // The loops cover exactly the label's bounds. Smoothed edges have mixed colours and don't
        // count.
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 130; ++x) textPixels += ::GetPixel(dc, x, y) == RGB(0, 0, 0xFF);
        ::ReleaseDC(Wnd(), dc);
        ::SendMessageA(Of(ok), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(background, ::GetSysColor(COLOR_BTNFACE));
    // Only a low bound out of 3600 pixels, since the exact number depends on how the system draws
    // the font.
    EXPECT_GT(textPixels, 50);
}
