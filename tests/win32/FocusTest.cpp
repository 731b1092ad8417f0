#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/win32/Backend.h"

namespace {

// A face (a borderless form on top of everything) as the main form, and a dialog.
class FocusTest : public ::testing::Test {
protected:
    FocusTest() {
        app.CreateForm(face);
        face->FormStyle = TFormStyle::fsStayOnTop;
        face->Caption = "Face test";
        face->SetBounds(100, 100, 80, 60);
        face->Show();
        dialog = TComponent::Create<TForm>(&app);
        dialog->Caption = "Focus test dialog";
        dialog->BorderStyle = TBorderStyle::bsDialog;
        dialog->SetClientSize(200, 100);
    }
    static HWND Of(TForm* f) { return reinterpret_cast<HWND>(f->Handle()); }
    static LONG ExStyle(HWND w) { return ::GetWindowLongA(w, GWL_EXSTYLE); }
    static LONG Style(HWND w) { return ::GetWindowLongA(w, GWL_STYLE); }

    // Runs the user's part once from a timer inside the dialog's modal loop, then closes it.
    int ShowModal(std::function<void()> user) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(20);
        t->SetOnTimer([this, t, user](TObject*) {
            t->SetEnabled(false);
            user();
            dialog->SetModalResult(mrOk);
        });
        return dialog->ShowModal();
    }

    TApplication app;
    TForm* face = nullptr;
    TForm* dialog = nullptr;
};

TEST_F(FocusTest, TheFaceNeverActivatesOnAClickAndKeepsOutOfTheTaskbarAndTheSwitcher) {
    EXPECT_EQ(ExStyle(Of(face)) & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST),
              WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    const struct {
        TForm* form;
        LRESULT answer;
    } cases[] = {{face, MA_NOACTIVATE}, {dialog, MA_ACTIVATE}};
    for (const auto& c : cases)
        for (const UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
            EXPECT_EQ(::SendMessageA(Of(c.form), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Of(c.form)),
                                     MAKELPARAM(HTCLIENT, button)),
                      c.answer)
                << c.form->Caption << " " << button;
    // The application's window shows while a form does: never as a taskbar button, never minimised.
    const HWND application = reinterpret_cast<HWND>(app.Handle());
    EXPECT_TRUE(ExStyle(application) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(ExStyle(application) & WS_EX_APPWINDOW);
    EXPECT_FALSE(Style(application) & WS_MINIMIZEBOX);
}

// Move mode's keyboard: the keys reach the face, which still never becomes the active window,
// and once it gives the keyboard back they no longer do.
TEST_F(FocusTest, AFormThatTakesTheKeyboardGetsItsKeysWithoutBeingActivated) {
    std::vector<std::uint16_t> keys;
    face->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { keys.push_back(key); };
    face->Activate();
    const HWND holder = ::GetFocus();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder, Of(face));
    EXPECT_NE(::GetActiveWindow(), Of(face));
    ::SendMessageA(holder, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{VK_ESCAPE}));
    face->ReturnForeground();
    EXPECT_FALSE(::IsWindow(holder));
    EXPECT_NE(::GetFocus(), Of(face));
}

TEST_F(FocusTest, TheDialogBelongsToTheFaceAndHasNoMinimiseOrMaximiseBox) {
    const HWND w = Of(dialog);
    EXPECT_EQ(::GetWindow(w, GW_OWNER), Of(face));
    EXPECT_EQ(Style(w) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(Style(w) & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_FALSE(ExStyle(w) & WS_EX_APPWINDOW);
}

// Whatever minimised or hid the open dialog, asking for it again brings it back, in front.
TEST_F(FocusTest, AskedAgainWhileOpenTheDialogComesBackToTheFront) {
    for (const int hide : {SW_MINIMIZE, SW_HIDE}) {
        int again = -1;
        bool iconic = true, visible = false, faceVisible = false;
        const int result = ShowModal([&] {
            ::ShowWindow(Of(dialog), hide);
            again = dialog->ShowModal();
            iconic = ::IsIconic(Of(dialog)) != 0;
            visible = ::IsWindowVisible(Of(dialog)) != 0;
            faceVisible = ::IsWindowVisible(Of(face)) != 0;
        });
        EXPECT_EQ(again, mrNone) << hide;
        EXPECT_FALSE(iconic) << hide;
        EXPECT_TRUE(visible) << hide;
        EXPECT_TRUE(faceVisible) << hide;
        EXPECT_EQ(result, mrOk) << hide;
        EXPECT_FALSE(::IsWindowVisible(Of(dialog))) << hide;
    }
}

// The dialog is laid out in pixels: the system scales it on a monitor of another scale.
TEST_F(FocusTest, TheDialogIsSystemAwareAndTheThreadKeepsItsOwnAwareness) {
    const HMODULE user32 = ::GetModuleHandleA("user32.dll");
    using TGetThread = DPI_AWARENESS_CONTEXT(WINAPI*)();
    using TGetWindow = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using TAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto thread =
        reinterpret_cast<TGetThread>(reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    const auto window =
        reinterpret_cast<TGetWindow>(reinterpret_cast<void*>(::GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<TAwareness>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (!thread || !window || !awareness || !::GetProcAddress(user32, "SetThreadDpiAwarenessContext"))
        GTEST_SKIP() << "no per-thread DPI awareness on this system";
    // The program's manifest asks for per-monitor awareness: the faces stay in real pixels.
    const DPI_AWARENESS before = awareness(thread());
    EXPECT_EQ(before, DPI_AWARENESS_PER_MONITOR_AWARE);
    EXPECT_EQ(awareness(window(Of(dialog))), DPI_AWARENESS_SYSTEM_AWARE);
    // Its controls, made later, take its awareness: the system scales the dialog as a whole.
    TButton* ok = TComponent::Create<TButton>(dialog);
    ok->SetBounds(10, 10, 80, 30);
    ok->HandleNeeded();
    EXPECT_EQ(awareness(window(ok->NativeControl()->window.Get())), DPI_AWARENESS_SYSTEM_AWARE);
    EXPECT_EQ(awareness(thread()), before);
    {
        const win32::TSystemAwareScope scope(true);
        EXPECT_EQ(awareness(thread()), DPI_AWARENESS_SYSTEM_AWARE);
    }
    EXPECT_EQ(awareness(thread()), before);
    const win32::TSystemAwareScope notAsked(false);
    EXPECT_EQ(awareness(thread()), before);
}

}  // namespace
