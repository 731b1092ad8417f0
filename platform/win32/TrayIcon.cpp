#include "platform/win32/Win.h"

#include "platform/TrayIcon.h"

#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

// The shell reports mouse activity over the icon with this message, the mouse message in its lParam.
constexpr UINT WM_TRAYICON = WM_APP + 100;
static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "the record of a 32-bit program");

struct TNativeTrayIcon {
    TTrayIcon* icon = nullptr;
    HWND window = nullptr;
};

namespace {

void Pressed(TTrayIcon& icon, LPARAM mouseMessage) {
    switch (mouseMessage) {
        case WM_LBUTTONDOWN:
            icon.MouseDown(TMouseButton::mbLeft);
            break;
        case WM_RBUTTONDOWN:
            icon.MouseDown(TMouseButton::mbRight);
            break;
        case WM_MBUTTONDOWN:
            icon.MouseDown(TMouseButton::mbMiddle);
            break;
        default:
            break;  // moves, releases and double clicks
    }
}

}  // namespace

namespace win32 {

// The record's first form, as every version of the shell reads it.
NOTIFYICONDATAA TrayIconRecord(const TNativeTrayIcon& t) {
    NOTIFYICONDATAA d{};
    d.cbSize = NOTIFYICONDATAA_V1_SIZE;
    d.hWnd = t.window;
    d.uID = 0;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = WM_TRAYICON;
    d.hIcon = reinterpret_cast<HICON>(t.icon->Icon);
    // The first form's tip: 64 characters with the NUL that ends them (later forms have 128).
    t.icon->Hint.copy(d.szTip, 63);
    return d;
}

}  // namespace win32

namespace native {

TNativeTrayIcon* CreateTrayIcon(TTrayIcon& icon, TForm& window) {
    auto* t = new TNativeTrayIcon{&icon, reinterpret_cast<HWND>(window.Handle())};
    static const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    win32::SetMessageHook(t->window, WM_TRAYICON, t, [&icon](WPARAM, LPARAM lp) { Pressed(icon, lp); });
    if (taskbarCreated)
        win32::SetMessageHook(t->window, taskbarCreated, t, [&icon](WPARAM, LPARAM) { icon.ShellRestarted(); });
    return t;
}

void DestroyTrayIcon(TNativeTrayIcon* t) {
    if (!t) return;
    win32::RemoveMessageHooks(t);
    delete t;
}

bool AddTrayIcon(TNativeTrayIcon* t) {
    NOTIFYICONDATAA d = win32::TrayIconRecord(*t);
    return ::Shell_NotifyIconA(NIM_ADD, &d) != 0;
}

bool RemoveTrayIcon(TNativeTrayIcon* t) {
    NOTIFYICONDATAA d = win32::TrayIconRecord(*t);
    return ::Shell_NotifyIconA(NIM_DELETE, &d) != 0;
}

bool ModifyTrayIcon(TNativeTrayIcon* t) {
    NOTIFYICONDATAA d = win32::TrayIconRecord(*t);
    return ::Shell_NotifyIconA(NIM_MODIFY, &d) != 0;
}

}  // namespace native
