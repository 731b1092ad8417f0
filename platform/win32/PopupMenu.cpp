#include "platform/win32/Win.h"

#include <vector>

#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

// Command ids are positions in this list plus one; 0 means the menu was dismissed.
using TCommands = std::vector<TMenuItem*>;

TMenuHandle BuildMenu(const TMenuItem& parent, TCommands& commands);

void AppendItem(HMENU menu, TMenuItem& item, TCommands& commands) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    if (item.IsSeparator()) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
    } else {
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID;
        info.fType = item.RadioItem ? MFT_RADIOCHECK : MFT_STRING;
        info.fState = (item.Checked() ? MFS_CHECKED : 0u) | (item.Enabled ? 0u : MFS_GRAYED);
        info.dwTypeData = const_cast<char*>(item.Caption.c_str());
        commands.push_back(&item);
        info.wID = static_cast<UINT>(commands.size());
    }
    TMenuHandle sub;
    if (!item.IsSeparator() && item.Count() > 0) {
        sub = BuildMenu(item, commands);
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = sub.Get();
    }
    if (!::InsertMenuItemA(menu, static_cast<UINT>(::GetMenuItemCount(menu)), TRUE, &info))
        win32::ThrowLastError("Can't add the menu item \"" + item.Caption + "\"");
    sub.Release();  // the parent menu owns it now
}

TMenuHandle BuildMenu(const TMenuItem& parent, TCommands& commands) {
    TMenuHandle menu(::CreatePopupMenu());
    if (!menu) win32::ThrowLastError("Can't create a popup menu");
    for (int i = 0; i < parent.Count(); ++i) AppendItem(menu.Get(), *parent.Items(i), commands);
    return menu;
}

// The menu's owner while it is open: a window of its own rather than the face, shown with an
// empty region. Wine 8 gives the X keyboard focus to an unmanaged window made foreground and
// never moves it back to another program's managed window; destroying this one returns it to
// the window manager, which gives it to the window that had it.
TWindowHandle KeyboardWindow(std::int32_t x, std::int32_t y) {
    TWindowHandle w(::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "STATIC", "", WS_POPUP, x, y, 1, 1,
                                      win32::ApplicationWindow(), nullptr, win32::Instance(), nullptr));
    if (!w) win32::ThrowLastError("Can't create the menu's window");
    ::SetWindowRgn(w.Get(), ::CreateRectRgn(0, 0, 0, 0), FALSE);  // the system owns the region now
    ::ShowWindow(w.Get(), SW_SHOWNA);
    return w;
}

// After a command the menu's window lives a moment longer: a dialog the command opens must be
// mapped while it holds the keyboard, or openbox hands the keyboard back to the user's window
// after the dialog took it.
struct TKeyboardWindow {
    TWindowHandle window;
    HWND previous = nullptr;  // the user's window, which gets the foreground back
    UINT_PTR timer = 0;
};

TKeyboardWindow& Lingering() {
    static TKeyboardWindow w;
    return w;
}

void Release() {
    TKeyboardWindow& w = Lingering();
    if (w.timer) ::KillTimer(nullptr, w.timer);
    w.timer = 0;
    if (w.window && ::GetForegroundWindow() == w.window.Get()) win32::RestoreForeground(w.previous);
    w.window.Reset();
    w.previous = nullptr;
}

void CALLBACK ReleaseLater(HWND, UINT, UINT_PTR, DWORD) { Release(); }

}  // namespace

namespace win32 {

HWND UsersForeground() {
    const HWND foreground = ::GetForegroundWindow();
    const TKeyboardWindow& menu = Lingering();
    return menu.window && foreground == menu.window.Get() ? menu.previous : foreground;
}

}  // namespace win32

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    TCommands commands;
    const TMenuHandle popup = BuildMenu(*menu.Items(), commands);
    // Without the foreground the menu would stay open when the user clicks elsewhere, and its
    // keys would go to another window; the window that had it gets it back afterwards.
    const HWND previous = win32::UsersForeground();
    Release();
    TKeyboardWindow& owner = Lingering();
    owner.window = KeyboardWindow(x, y);
    owner.previous = previous;
    ::SetForegroundWindow(owner.window.Get());
    const UINT chosen =
        static_cast<UINT>(::TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                           x, y, 0, owner.window.Get(), nullptr));
    if (chosen == 0) {
        Release();
        return nullptr;
    }
    owner.timer = ::SetTimer(nullptr, 0, 300, ReleaseLater);
    if (!owner.timer) Release();
    return chosen <= commands.size() ? commands[chosen - 1] : nullptr;
}

}  // namespace native
