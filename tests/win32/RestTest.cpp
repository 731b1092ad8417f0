#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Timers.h"

namespace {

// The raw input devices the process has registered.
std::vector<RAWINPUTDEVICE> Registered() {
    UINT n = 0;
    ::GetRegisteredRawInputDevices(nullptr, &n, sizeof(RAWINPUTDEVICE));
    std::vector<RAWINPUTDEVICE> devices(n);
    if (n && ::GetRegisteredRawInputDevices(devices.data(), &n, sizeof(RAWINPUTDEVICE)) == UINT(-1)) devices.clear();
    return devices;
}

class RestTest : public ::testing::Test {
protected:
    RestTest() {
        app.CreateForm(form);
        form->OnSessionLock = [this](TObject*, bool locked) { locks.push_back(locked); };
        form->SetBounds(200, 200, 80, 60);
    }
    HWND Wnd() { return reinterpret_cast<HWND>(form->Handle()); }
    // Delivers messages for ms.
    void RunFor(std::uint32_t ms) {
        const std::uint64_t end = MonotonicNow() + ms;
        while (MonotonicNow() < end) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            app.ProcessMessages();
        }
    }
    TApplication app;
    TForm* form = nullptr;
    std::vector<bool> locks;
};

// The mouse's raw input goes to the main form's window while the cursor rests, and only then.
TEST_F(RestTest, RawMouseInputIsAskedForOnlyWhileTheCursorRests) {
    Wnd();
    ::SetCursorPos(100, 100);
    std::vector<TPoint> seen;
    TMouse::TWatch watch = Mouse->WatchMoves([&](TPoint p) { seen.push_back(p); });
    RunFor(1400);
    ASSERT_TRUE(Mouse->MovesReported());
    const std::vector<RAWINPUTDEVICE> resting = Registered();
    ASSERT_EQ(resting.size(), 1u);
    EXPECT_EQ(resting[0].usUsagePage, 1);
    EXPECT_EQ(resting[0].usUsage, 2);
    EXPECT_EQ(resting[0].dwFlags, DWORD(RIDEV_INPUTSINK));
    EXPECT_EQ(resting[0].hwndTarget, Wnd());

    // A move no raw input reported is found by the next check, within 250 ms.
    ::SetCursorPos(400, 300);
    RunFor(400);
    EXPECT_EQ(seen.back(), (TPoint{400, 300}));
    EXPECT_FALSE(Mouse->MovesReported());
    EXPECT_TRUE(Registered().empty());

    // The form's window hears the input, and the 20 ms pace is back at once.
    RunFor(1400);
    ASSERT_TRUE(Mouse->MovesReported());
    ::SendMessageA(Wnd(), WM_INPUT, RIM_INPUT, 0);
    EXPECT_FALSE(Mouse->MovesReported());
    EXPECT_TRUE(Registered().empty());
}

TEST_F(RestTest, TheSessionsLockAndUnlockReachTheForm) {
    const struct {
        WPARAM code;
        std::vector<bool> locks;
    } cases[] = {{WTS_SESSION_LOCK, {true}}, {WTS_SESSION_UNLOCK, {false}}, {WTS_CONSOLE_CONNECT, {}}};
    for (const auto& c : cases) {
        locks.clear();
        ::SendMessageA(Wnd(), WM_WTSSESSION_CHANGE, c.code, 0);
        EXPECT_EQ(locks, c.locks) << c.code;
    }
}

}  // namespace
