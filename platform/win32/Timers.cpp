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

struct TTimerWindow {
    TWindowHandle window;
    UINT_PTR nextId = 1;
    // A WM_TIMER already queued outlives KillTimer: ids are looked up, never trusted.
    std::map<UINT_PTR, TNativeTimer*> timers;
    std::vector<UINT_PTR> firing;  // few at once: kept, so that a tick allocates nothing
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

LRESULT CALLBACK TimerProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        Tick(wp);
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

}  // namespace

namespace win32 {

bool DispatchTimer(const MSG& msg) {
    TTimerWindow& s = State();
    if (msg.message != WM_TIMER || !s.window || msg.hwnd != s.window.Get()) return false;
    Tick(msg.wParam);
    return true;
}

}  // namespace win32

namespace native {

TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs) {
    const HWND wnd = TimerWindow();
    TTimerWindow& s = State();
    auto t = std::make_unique<TNativeTimer>(TNativeTimer{&timer, s.nextId++});
    if (!StartSystemTimer(wnd, t->id, intervalMs)) win32::ThrowLastError("Can't start a timer");
    s.timers[t->id] = t.get();
    return t.release();
}

// The same id again: the system replaces the timer, one call instead of a kill and a start.
void RestartTimer(TNativeTimer* t, std::uint32_t intervalMs) {
    if (!StartSystemTimer(TimerWindow(), t->id, intervalMs)) win32::ThrowLastError("Can't start a timer");
}

void StopTimer(TNativeTimer* t) {
    if (!t) return;
    TTimerWindow& s = State();
    ::KillTimer(s.window.Get(), t->id);
    s.timers.erase(t->id);
    delete t;
}

std::uint64_t MonotonicNow() { return ::GetTickCount64(); }

}  // namespace native
