#include "platform/win32/Win.h"

#include "platform/Timers.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

constexpr char TimerClass[] = "BlinkwoodDivoTimers";
// The one system timer, set for the earliest of the toolkit's timers; theirs are times kept here.
constexpr UINT_PTR SystemTimerId = 1;

struct TTimerWindow {
    TWindowHandle window;
    UINT_PTR nextId = SystemTimerId + 1;
    // A WM_TIMER already queued outlives KillTimer: ids are looked up, never trusted.
    std::map<UINT_PTR, TNativeTimer*> timers;
    std::vector<UINT_PTR> firing;  // few at once: kept, so that a tick allocates nothing
    // While the message loop itself waits for the next due time, no system timer runs.
    bool loopKeepsTime = false;
    bool systemTimerSet = false;
    std::uint64_t systemTimerDue = 0;
};

TTimerWindow& State() {
    static TTimerWindow state;
    return state;
}

void Tick(UINT_PTR id) {
    TTimerWindow& s = State();
    const auto it = s.timers.find(id);
    // A tick whose handler is still busy (its error report open, say) is skipped, not stacked.
    if (it == s.timers.end() || std::find(s.firing.begin(), s.firing.end(), id) != s.firing.end()) return;
    s.firing.push_back(id);
    TTimer* timer = it->second->timer;
    win32::Guarded([timer] { timer->Fire(); });
    s.firing.erase(std::find(s.firing.begin(), s.firing.end(), id));
}

TNativeTimer* Earliest() {
    TNativeTimer* first = nullptr;
    for (const auto& entry : State().timers)
        if (!first || entry.second->due < first->due) first = entry.second;
    return first;
}

// Each timer due fires once, in the order of their times; a late one keeps its pace from
// where it should have been, as the system's timers do.
void FireDue() {
    TTimerWindow& s = State();
    const std::uint64_t now = native::MonotonicNow();
    for (;;) {
        TNativeTimer* next = Earliest();
        if (!next || next->due > now) return;
        next->due += next->interval;
        if (next->due <= now) next->due = now + next->interval;
        Tick(next->id);  // which may start and stop timers: the next is looked for anew
        if (s.timers.empty()) return;
    }
}

LRESULT CALLBACK TimerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        win32::DispatchTimer(MSG{wnd, msg, wp, lp, 0, {0, 0}});
        return 0;
    }
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

HWND TimerWindow() {
    TTimerWindow& s = State();
    if (!s.window) {
        win32::RegisterWindowClass(TimerClass, TimerProc, 0, nullptr, nullptr);
        s.window.Reset(
            ::CreateWindowExA(0, TimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, win32::Instance(), nullptr));
        if (!s.window) win32::ThrowLastError("Can't create the timers' window");
    }
    return s.window.Get();
}

// Windows 8 and later let the system move a timer's event by as much as the tolerance, to wake
// the processor once for several programs; a tenth of the interval keeps the 20 ms pace a pace.
UINT_PTR StartSystemTimer(HWND wnd, UINT_PTR id, std::uint32_t intervalMs) {
    using TSetCoalescableTimer = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
    static const auto coalescable = reinterpret_cast<TSetCoalescableTimer>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetCoalescableTimer")));
    if (coalescable) return coalescable(wnd, id, intervalMs, nullptr, std::min<ULONG>(intervalMs / 10, 32));
    return ::SetTimer(wnd, id, intervalMs, nullptr);
}

// The system timer set for the earliest due time, or none while the loop keeps the time itself.
void SetSystemTimer(bool anew = false) {
    TTimerWindow& s = State();
    const TNativeTimer* first = s.loopKeepsTime ? nullptr : Earliest();
    if (!first) {
        if (s.systemTimerSet) ::KillTimer(s.window.Get(), SystemTimerId);
        s.systemTimerSet = false;
        return;
    }
    if (s.systemTimerSet && s.systemTimerDue == first->due && !anew) return;
    const std::uint64_t now = native::MonotonicNow();
    const auto wait = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(first->due > now ? first->due - now : 1, 1, USER_TIMER_MAXIMUM));
    if (!StartSystemTimer(TimerWindow(), SystemTimerId, wait)) win32::ThrowLastError("Can't start a timer");
    s.systemTimerSet = true;
    s.systemTimerDue = first->due;
}

}  // namespace

namespace win32 {

bool DispatchTimer(const MSG& msg) {
    TTimerWindow& s = State();
    if (msg.message != WM_TIMER || !s.window || msg.hwnd != s.window.Get()) return false;
    if (msg.wParam != SystemTimerId) return true;
    FireDue();
    // Set anew even for the same time: the system's repeats at the interval it was given.
    Guarded([] { SetSystemTimer(true); });
    return true;
}

bool LoopKeepsTimersTime() { return UnderWine(); }

bool WaitForMessage(bool onlyNew) {
    TTimerWindow& s = State();
    s.loopKeepsTime = true;
    SetSystemTimer();
    const TNativeTimer* first = Earliest();
    DWORD timeout = INFINITE;
    if (first) {
        const std::uint64_t now = native::MonotonicNow();
        timeout = first->due > now ? static_cast<DWORD>(std::min<std::uint64_t>(first->due - now, INFINITE - 1)) : 0;
    }
    const DWORD woken =
        ::MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, onlyNew ? 0 : MWMO_INPUTAVAILABLE);
    if (woken != WAIT_TIMEOUT) return true;
    FireDue();
    return false;
}

TForeignLoop::TForeignLoop() : FKept(State().loopKeepsTime) {
    if (!FKept) return;
    State().loopKeepsTime = false;
    SetSystemTimer();
}

TForeignLoop::~TForeignLoop() {
    if (!FKept) return;
    State().loopKeepsTime = true;
    Guarded([] { SetSystemTimer(); });
}

void FireDueTimers() {
    FireDue();
    SetSystemTimer();
}

void StopKeepingTimersTime() noexcept {
    State().loopKeepsTime = false;
    Guarded([] { SetSystemTimer(); });
}

namespace {
POINT LastCursor{-100000, -100000};
std::vector<HWND>& FormWindows() {
    static std::vector<HWND> windows;
    return windows;
}
}  // namespace

void CursorSeen(POINT p) { LastCursor = p; }

// The system's own copies of the windows' places: no round trip to Wine's server. The margin
// covers the cursor's travel until the next look.
bool CursorNearOwnWindow() {
    constexpr LONG Margin = 32;
    for (const HWND wnd : FormWindows()) {
        RECT r;
        if (!::IsWindowVisible(wnd) || !::GetWindowRect(wnd, &r)) continue;
        if (LastCursor.x >= r.left - Margin && LastCursor.x < r.right + Margin && LastCursor.y >= r.top - Margin &&
            LastCursor.y < r.bottom + Margin)
            return true;
    }
    return false;
}

void FormWindowCreated(HWND wnd) { FormWindows().push_back(wnd); }

void FormWindowDestroyed(HWND wnd) { std::erase(FormWindows(), wnd); }

}  // namespace win32

namespace native {

TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs) {
    TimerWindow();
    TTimerWindow& s = State();
    auto t = std::make_unique<TNativeTimer>(
        TNativeTimer{&timer, s.nextId++, intervalMs, native::MonotonicNow() + intervalMs});
    s.timers[t->id] = t.get();
    try {
        SetSystemTimer();
    } catch (...) {
        s.timers.erase(t->id);
        throw;
    }
    return t.release();
}

void RestartTimer(TNativeTimer* t, std::uint32_t intervalMs) {
    t->interval = intervalMs;
    t->due = native::MonotonicNow() + intervalMs;
    SetSystemTimer();
}

void StopTimer(TNativeTimer* t) {
    if (!t) return;
    State().timers.erase(t->id);
    delete t;
    win32::Guarded([] { SetSystemTimer(); });
}

std::uint64_t MonotonicNow() { return ::GetTickCount64(); }

}  // namespace native
