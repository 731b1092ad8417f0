#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Foreground.h"
#include "platform/Forms.h"

namespace {

class ForegroundTest : public ::testing::Test {
protected:
    ForegroundTest() {
        form = TComponent::Create<TForm>(&app);
        form->Caption = "Foreground test";
        form->SetBounds(150, 120, 300, 200);
        form->Show();
        ::SetForegroundWindow(Wnd());
        watch = TComponent::Create<TForegroundWatch>(&app);
        watch->OnChange = [this](TObject*) { ++changes; };
    }
    HWND Wnd() { return reinterpret_cast<HWND>(form->Handle()); }
    // What the watch hears of one event about the window, as another program would raise it.
    int Heard(DWORD event, HWND wnd, LONG object) {
        changes = 0;
        ::NotifyWinEvent(event, wnd, object, CHILDID_SELF);
        for (int i = 0; i < 5; ++i) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
            ::Sleep(10);
        }
        return changes;
    }
    TApplication app;
    TForm* form;
    TForegroundWatch* watch;
    int changes = 0;
};

TEST_F(ForegroundTest, OurOwnWindowInFrontIsOursWithItsWholeRectangle) {
    ASSERT_EQ(::GetForegroundWindow(), Wnd());
    const std::optional<TForegroundWindow> front = Screen->Foreground();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->Kind, TWindowKind::wkOwn);
    RECT r;
    ::GetWindowRect(Wnd(), &r);
    EXPECT_EQ(front->Bounds, (TRect{r.left, r.top, r.right, r.bottom}));
    // Wine's shell answers that it takes notifications, whatever runs.
    if (::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version")) {
        EXPECT_EQ(Screen->ShellState(), TShellState::Normal);
    }
}

TEST_F(ForegroundTest, TheMonitorOfARectangleIsTheWholeOneAlsoFromOffTheScreen) {
    const TRect screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(Screen->MonitorRect({150, 120, 450, 320}), screen);
    EXPECT_EQ(Screen->MonitorRect({-5000, -5000, -4900, -4900}), screen);
}

// Another window to the front, or the one in front moved; the window itself, not a caret or a
// window of the same thread that is not in front; and nothing once the watch is off.
TEST_F(ForegroundTest, TheWatchHearsTheForegroundAndTheMovesOfTheWindowInFrontOnly) {
    watch->SetEnabled(true);
    EXPECT_EQ(Heard(EVENT_SYSTEM_FOREGROUND, Wnd(), OBJID_WINDOW), 1);
    EXPECT_EQ(Heard(EVENT_OBJECT_LOCATIONCHANGE, Wnd(), OBJID_WINDOW), 1);
    EXPECT_EQ(Heard(EVENT_OBJECT_LOCATIONCHANGE, Wnd(), OBJID_CARET), 0);
    TForm* other = TComponent::Create<TForm>(&app);
    other->Caption = "Foreground test, behind";
    other->SetBounds(500, 400, 100, 100);
    EXPECT_EQ(Heard(EVENT_OBJECT_LOCATIONCHANGE, reinterpret_cast<HWND>(other->Handle()), OBJID_WINDOW), 0);
    watch->SetEnabled(false);
    EXPECT_EQ(Heard(EVENT_SYSTEM_FOREGROUND, Wnd(), OBJID_WINDOW), 0);
    EXPECT_EQ(Heard(EVENT_OBJECT_LOCATIONCHANGE, Wnd(), OBJID_WINDOW), 0);
    watch->SetEnabled(true);
    EXPECT_EQ(Heard(EVENT_OBJECT_LOCATIONCHANGE, Wnd(), OBJID_WINDOW), 1);
}

}  // namespace
