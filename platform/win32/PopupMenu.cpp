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
    for (int i = 0; i < parent.Count(); ++i)
        if (parent.Items(i)->Visible) AppendItem(menu.Get(), *parent.Items(i), commands);
    return menu;
}

// While a form holds the keyboard its keys come through here: the form itself never becomes the
// active window (Wine 8 gives no keys to a window that refuses activation).
LRESULT CALLBACK KeyboardProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST)
        if (const auto form = reinterpret_cast<HWND>(::GetWindowLongPtrA(wnd, GWLP_USERDATA)))
            return ::SendMessageA(form, msg, wp, lp);
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

// The keyboard's holder while a menu is open or a form has the keyboard: a window of its own,
// shown with an empty region. Wine 8 gives the X keyboard focus to an unmanaged window made
// foreground and never moves it back to another program's managed window; destroying this one
// while it has the focus returns it to the window manager, which gives it to the window that
// had it.
TWindowHandle KeyboardWindow(std::int32_t x, std::int32_t y) {
    constexpr char Class[] = "BlinkwoodDivoKeyboard";
    win32::RegisterWindowClass(Class, KeyboardProc, 0, nullptr, nullptr);
    TWindowHandle w(::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, Class, "", WS_POPUP, x, y, 1, 1,
                                      win32::ApplicationWindow(), nullptr, win32::Instance(), nullptr));
    if (!w) win32::ThrowLastError("Can't create the window that holds the keyboard");
    ::SetWindowRgn(w.Get(), ::CreateRectRgn(0, 0, 0, 0), FALSE);  // the system owns the region now
    ::ShowWindow(w.Get(), SW_SHOWNA);
    return w;
}

struct TKeyboardHolder {
    TWindowHandle window;
    HWND previous = nullptr;  // the user's window, which gets the foreground back
    UINT_PTR timer = 0;       // after a menu command: when to give the keyboard back
};

TKeyboardHolder& Holder() {
    static TKeyboardHolder h;
    return h;
}

void StopTimer(TKeyboardHolder& h) {
    if (h.timer) ::KillTimer(nullptr, h.timer);
    h.timer = 0;
}

// Gives the keyboard back, if the holder (or a form that took it) still has it.
void Release(bool force) {
    TKeyboardHolder& h = Holder();
    StopTimer(h);
    if (!h.window) return;
    const HWND foreground = ::GetForegroundWindow();
    if (force || foreground == h.window.Get()) {
        ::SetForegroundWindow(h.window.Get());  // the X focus onto the holder, to fall back from
        win32::RestoreForeground(h.previous);
    }
    h.window.Reset();
    h.previous = nullptr;
}

void CALLBACK ReleaseLater(HWND, UINT, UINT_PTR, DWORD) { Release(false); }

// A holder for the user's window now in front; one that is still there is kept, with its user's window.
TKeyboardHolder& Hold(std::int32_t x, std::int32_t y) {
    TKeyboardHolder& h = Holder();
    StopTimer(h);
    if (!h.window) {
        h.previous = ::GetForegroundWindow();
        h.window = KeyboardWindow(x, y);
    }
    ::SetForegroundWindow(h.window.Get());
    return h;
}

}  // namespace

namespace win32 {

HWND UsersForeground() {
    const HWND foreground = ::GetForegroundWindow();
    const TKeyboardHolder& h = Holder();
    return h.window ? h.previous : foreground;
}

HWND TakeKeyboard(HWND form) {
    POINT at{};
    ::GetCursorPos(&at);
    const TKeyboardHolder& h = Hold(at.x, at.y);
    ::SetWindowLongPtrA(h.window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    ::SetFocus(h.window.Get());
    return h.previous;
}

void ReturnKeyboard(HWND previous) {
    if (Holder().window)
        Release(true);
    else
        RestoreForeground(previous);
}

}  // namespace win32

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    TCommands commands;
    const TMenuHandle popup = BuildMenu(*menu.Items(), commands);
    // Without the foreground the menu would stay open when the user clicks elsewhere, and its
    // keys would go to another window; the window that had it gets it back afterwards.
    const HWND owner = Hold(x, y).window.Get();
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, owner, nullptr));
    if (chosen == 0 || chosen > commands.size()) {
        Release(false);
        return nullptr;
    }
    // The holder lives a moment longer: a dialog the command opens must be mapped while it
    // holds the keyboard, or openbox gives the keyboard back to the user's window after the
    // dialog took it; a form that takes the keyboard keeps it.
    TKeyboardHolder& h = Holder();
    h.timer = ::SetTimer(nullptr, 0, 300, ReleaseLater);
    if (!h.timer) Release(false);
    return commands[chosen - 1];
}

}  // namespace native
