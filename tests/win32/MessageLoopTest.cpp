/*
 * Runs the application's message loop, and other loops nested in it, to check that timers, a
 * deadline and the mouse's watch are served in them. The handlers do the work: they count, look
 * for an open message box, press its button or call Terminate. Run and MessageBox block until
 * then, so the expectations after them see the final counts.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/Timers.h"

namespace {

TTimer* StartTimer(TComponent* owner, std::uint32_t ms, TNotifyEvent onTimer) {
    TTimer* t = TComponent::Create<TTimer>(owner);
    t->SetInterval(ms);
    t->SetOnTimer(std::move(onTimer));
    return t;
}

// Message boxes have the system's dialog class, "#32770". A hidden one is passed over; returning
// FALSE ends the walk at the first match.
BOOL CALLBACK FindMessageBox(HWND w, LPARAM out) {
    char cls[16] = {};
    ::GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !::IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
}

// The open message box of this thread, if any.
HWND OpenMessageBox() {
    // Stays null if the walk finds none. Only this thread's windows are searched, so another
    // program's dialog is not taken for ours.
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK CollectText(HWND w, LPARAM out) {
    char text[256] = {};
    ::GetWindowTextA(w, text, sizeof text);
    *reinterpret_cast<std::string*>(out) += std::string(text) + "|";
    return TRUE;
}

// The texts of the box's parts, each followed by "|".
std::string TextsOf(HWND box) {
    std::string texts;
    ::EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Posts what a click on OK would send its dialog, so the calling handler finishes before the box
// closes.
void PressOk(HWND box) { ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

}  // namespace

TEST(MessageLoop, TimersFireUntilTheTerminateRequestIsSeen) {
    TApplication app;
    int ticks = 0;
    StartTimer(&app, 10, [&](TObject*) {
        // The count must still be 3 after Run: a tick served after Terminate would make it 4.
        if (++ticks == 3) app.Terminate();
    });
    app.Run();
    EXPECT_EQ(ticks, 3);
}

TEST(MessageLoop, ATimerThatStopsItselfFiresNoMore) {
    TApplication app;
    int once = 0, other = 0;
    TTimer* self = nullptr;
    // The handler takes self by reference, because the pointer is assigned only when StartTimer
    // returns.
    self = StartTimer(&app, 10, [&](TObject*) {
        ++once;
        self->SetEnabled(false);
    });
    StartTimer(&app, 15, [&](TObject*) {
        // Six ticks of 15 ms leave the 10 ms timer time to fire again, had it not been stopped.
        if (++other == 6) app.Terminate();
    });
    app.Run();
    EXPECT_EQ(once, 1);
}

TEST(MessageLoop, TimersKeepTickingWhileAMessageBoxIsOpen) {
    TApplication app;
    int ticks = 0;
    std::string seen;
    StartTimer(&app, 10, [&](TObject*) {
        const HWND box = OpenMessageBox();
        // Ticks count only while the box is open; the third reads its texts before pressing OK,
        // since they go with the box.
        if (!box || ++ticks < 3) return;
        seen = TextsOf(box);
        PressOk(box);
    });
    EXPECT_EQ(app.MessageBox("Missing image file.\nPlease re-install the program.", "Fatal Error"), mrOk);
    EXPECT_GE(ticks, 3);
    EXPECT_NE(seen.find("Missing image file.\nPlease re-install the program."), std::string::npos) << seen;
}

// The default error report, once: the failing timer is not fired again under its own report.
TEST(MessageLoop, AnErrorInATimerIsReportedOnceAndTheLoopGoesOn) {
    TApplication app;
    int failures = 0, watched = 0;
    std::string report;
    TTimer* failing = StartTimer(&app, 10, [&](TObject*) {
        ++failures;
        throw EOSError("Can't read the cursor position: Access is denied.");
    });
    StartTimer(&app, 15, [&](TObject*) {
        const HWND box = OpenMessageBox();
        if (!box) return;
        // Three ticks pass with the report open, time enough for the failing timer to come due
        // again; the fourth acts.
        if (++watched < 4) return;
        report = TextsOf(box);
        // Stopped before the box closes, so that it can't fail a second time on the way out.
        failing->SetEnabled(false);
        PressOk(box);
        app.Terminate();
    });
    app.Run();
    EXPECT_EQ(failures, 1);
    EXPECT_NE(report.find("Can't read the cursor position: Access is denied."), std::string::npos) << report;
}

// A deadline comes once, never before its moment, and inside a message box's loop too.
TEST(MessageLoop, ADeadlineFiresOnceAtItsMomentAlsoUnderAMessageBox) {
    TApplication app;
    TDeadline* deadline = TComponent::Create<TDeadline>(&app);
    int fired = 0;
    std::uint64_t firedAt = 0;
    deadline->OnTimer = [&](TObject*) {
        ++fired;
        firedAt = MonotonicNow();
    };
    const std::uint64_t due = MonotonicNow() + 60;
    deadline->Arm(due);
    StartTimer(&app, 10, [&](TObject*) {
        const HWND box = OpenMessageBox();
        // The box stays open well past the due moment, so a second firing would be counted too.
        if (box && MonotonicNow() > due + 300) PressOk(box);
    });
    EXPECT_EQ(app.MessageBox("Waiting for the deadline.", "Deadline"), IDOK);
    EXPECT_EQ(fired, 1);
    EXPECT_GE(firedAt, due);
    EXPECT_FALSE(deadline->Armed());
}

TEST(MessageLoop, TheMouseTellsItsWatchWhereTheCursorWent) {
    TApplication app;
    ::SetCursorPos(100, 120);
    std::vector<TPoint> seen;
    TMouse::TWatch watch = Mouse->WatchMoves([&](TPoint p) {
        seen.push_back(p);
        // The first report is of the place where the cursor was put before the watch began; only
        // then is it moved, and the report of the new place ends the loop.
        if (seen.size() == 1) ::SetCursorPos(300, 240);
        if (p == TPoint{300, 240}) app.Terminate();
    });
    StartTimer(&app, 3000, [&](TObject*) { app.Terminate(); });  // in case nothing comes
    app.Run();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), (TPoint{100, 120}));
    EXPECT_EQ(seen.back(), (TPoint{300, 240}));
}

namespace {

// A window whose WM_APP runs a loop of its own, as the system does to move a window, until its
// flag is set or two seconds have passed.
struct TOwnLoop {
    bool done = false;
    bool gaveUp = false;
};

// Blocks in its own loop, which reaches the toolkit's timers only by dispatching messages. Its
// time limit is a timer without a window, told from others by its id and not dispatched.
LRESULT CALLBACK OwnLoopProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_APP) return ::DefWindowProcA(wnd, msg, wp, lp);
    TOwnLoop& loop = *reinterpret_cast<TOwnLoop*>(lp);
    const UINT_PTR giveUp = ::SetTimer(nullptr, 0, 2000, nullptr);
    MSG m;
    while (!loop.done && ::GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (m.message == WM_TIMER && m.hwnd == nullptr && m.wParam == giveUp) {
            loop.gaveUp = true;
            break;
        }
        ::DispatchMessageA(&m);
    }
    ::KillTimer(nullptr, giveUp);
    return 0;
}

}  // namespace

// The loop keeps the timers' time itself while it waits; a loop that a message begins, which
// it knows nothing of, still sees them fire, and so does the loop afterwards.
TEST(MessageLoop, TimersFireInsideALoopThatAMessageBegins) {
    TApplication app;
    WNDCLASSA c{};
    c.lpfnWndProc = OwnLoopProc;
    c.hInstance = ::GetModuleHandleA(nullptr);
    c.lpszClassName = "DivoOwnLoopTest";
    ::RegisterClassA(&c);
    // A message-only window: it receives posted messages but is never shown.
    const HWND wnd =
        ::CreateWindowExA(0, c.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, c.hInstance, nullptr);
    ASSERT_TRUE(wnd);
    TOwnLoop loop;
    bool inside = false;
    int ticksInside = 0, ticksAfter = 0;
    StartTimer(&app, 10, [&](TObject*) {
        // Ticks before the message is posted count for neither phase. Giving up leads here as
        // well, so Run ends even when the inner loop saw no ticks.
        if (loop.done || loop.gaveUp) {
            if (++ticksAfter == 3) app.Terminate();
        } else if (inside && ++ticksInside == 3) {
            loop.done = true;
        }
    });
    StartTimer(&app, 15, [&](TObject* sender) {
        // Fires once. The message is posted, so the inner loop begins from a dispatched message
        // and not inside this handler.
        static_cast<TTimer*>(sender)->SetEnabled(false);
        inside = true;
        ::PostMessageA(wnd, WM_APP, 0, reinterpret_cast<LPARAM>(&loop));
    });
    app.Run();
    ::DestroyWindow(wnd);
    EXPECT_FALSE(loop.gaveUp);
    // Exactly 3, as the third tick sets done and later ones count as after.
    EXPECT_EQ(ticksInside, 3);
    EXPECT_EQ(ticksAfter, 3);
}
