#include "platform/win32/Win.h"

#include "platform/Foreground.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Native.h"
#include "platform/win32/Backend.h"

struct TNativeForegroundWatch {
    TForegroundWatch* watch = nullptr;
};

namespace {

// One pair of hooks for every watch: the foreground event from every program, and moves and
// size changes from the thread of the window in front only, hooked again when another comes.
struct THooks {
    std::vector<TNativeForegroundWatch*> watches;
    TWinEventHook foreground;
    TWinEventHook location;
    DWORD locationThread = 0;
};

THooks& State() {
    static THooks state;
    return state;
}

void CALLBACK WinEvent(HWINEVENTHOOK, DWORD event, HWND wnd, LONG object, LONG child, DWORD, DWORD);

void HookLocation(HWND front) {
    THooks& s = State();
    DWORD process = 0;
    const DWORD thread = front ? ::GetWindowThreadProcessId(front, &process) : 0;
    if (thread == s.locationThread && (s.location || !thread)) return;
    s.location.Reset();
    s.locationThread = thread;
    if (thread)
        s.location.Reset(::SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, WinEvent,
                                           process, thread, WINEVENT_OUTOFCONTEXT));
}

void CALLBACK WinEvent(HWINEVENTHOOK, DWORD event, HWND wnd, LONG object, LONG child, DWORD, DWORD) {
    // The window itself, not a caret, a cursor or a control inside it.
    if (object != OBJID_WINDOW || child != CHILDID_SELF) return;
    const HWND front = ::GetForegroundWindow();
    if (event == EVENT_SYSTEM_FOREGROUND)
        HookLocation(front ? front : wnd);
    else if (wnd != front)
        return;
    THooks& s = State();
    // A handler may stop its own watch, or another's.
    for (TNativeForegroundWatch* w : std::vector<TNativeForegroundWatch*>(s.watches))
        if (std::find(s.watches.begin(), s.watches.end(), w) != s.watches.end())
            win32::Guarded([w] { w->watch->Changed(); });
}

bool ClassIs(HWND wnd, std::initializer_list<const char*> names) {
    char name[64] = {};
    if (!::GetClassNameA(wnd, name, sizeof name)) return false;
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(name, n) == 0; });
}

TWindowKind KindOf(HWND wnd) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(wnd, &process);
    if (process == ::GetCurrentProcessId()) return TWindowKind::wkOwn;
    const HWND shell = ::GetShellWindow();
    if (wnd == ::GetDesktopWindow() || wnd == shell || ClassIs(wnd, {"Progman", "WorkerW"}))
        return TWindowKind::wkDesktop;
    if (ClassIs(wnd, {"Shell_TrayWnd", "Shell_SecondaryTrayWnd"})) return TWindowKind::wkShell;
    // The shell's other windows (its Start menu, its tray's window under Wine), but not the
    // folder windows the same process may show.
    DWORD shellProcess = 0;
    if (shell) ::GetWindowThreadProcessId(shell, &shellProcess);
    if (shellProcess && process == shellProcess && !ClassIs(wnd, {"CabinetWClass", "ExploreWClass"}))
        return TWindowKind::wkShell;
    return TWindowKind::wkOther;
}

}  // namespace

namespace native {

TNativeForegroundWatch* StartForegroundWatch(TForegroundWatch& watch) {
    THooks& s = State();
    // A hook the system refuses is asked for again by the next watch; meanwhile this one hears
    // nothing, which is no reason to stop the face.
    if (!s.foreground) {
        s.foreground.Reset(::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, WinEvent, 0, 0,
                                             WINEVENT_OUTOFCONTEXT));
        HookLocation(::GetForegroundWindow());
    }
    s.watches.push_back(new TNativeForegroundWatch{&watch});
    return s.watches.back();
}

void StopForegroundWatch(TNativeForegroundWatch* w) {
    if (!w) return;
    THooks& s = State();
    std::erase(s.watches, w);
    delete w;
    if (!s.watches.empty()) return;
    s.location.Reset();
    s.locationThread = 0;
    s.foreground.Reset();
}

std::optional<TForegroundWindow> ForegroundWindow() {
    const HWND front = ::GetForegroundWindow();
    RECT r;
    if (!front || !::GetWindowRect(front, &r)) return std::nullopt;
    return TForegroundWindow{{r.left, r.top, r.right, r.bottom}, KindOf(front)};
}

TShellState ShellState() {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(::SHQueryUserNotificationState(&state))) return TShellState::Normal;
    switch (state) {
        case QUNS_BUSY:
            return TShellState::Busy;
        case QUNS_RUNNING_D3D_FULL_SCREEN:
            return TShellState::FullScreenGame;
        case QUNS_PRESENTATION_MODE:
            return TShellState::Presentation;
        default:
            return TShellState::Normal;
    }
}

}  // namespace native
