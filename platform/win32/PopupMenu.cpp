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

}  // namespace

namespace native {

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    TCommands commands;
    const TMenuHandle popup = BuildMenu(*menu.Items(), commands);
    const HWND owner = win32::OwnerWindow();
    // Without the foreground the menu would stay open when the user clicks elsewhere.
    ::SetForegroundWindow(owner);
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, x, y, 0, owner, nullptr));
    // The documented companion of SetForegroundWindow for menus opened from the notification area.
    ::PostMessageA(owner, WM_NULL, 0, 0);
    return chosen >= 1 && chosen <= commands.size() ? commands[chosen - 1] : nullptr;
}

}  // namespace native
