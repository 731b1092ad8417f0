/*
 * Plays the shell's part for tray icons: the live ones are listed in the machine, and at most one
 * of them is shown. Adding, deleting and modifying are logged even when refused. Clicks and shell
 * restarts reach the icon through Deliver, and pending painting follows.
 */
#include "platform/TrayIcon.h"

#include <algorithm>

#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

struct TNativeTrayIcon {
    TTrayIcon* icon = nullptr;
};

namespace native {

TNativeTrayIcon* CreateTrayIcon(TTrayIcon& icon, TForm&) {
    auto* t = new TNativeTrayIcon{&icon};
    M().trayIcons.push_back(t);
    return t;
}

void DestroyTrayIcon(TNativeTrayIcon* t) {
    if (!t) return;
    std::erase(M().trayIcons, t);
    // A destroyed icon must not stay shown, or the next click would go through a dangling pointer.
    if (M().trayShown == t) M().trayShown = nullptr;
    delete t;
}

// As the shell does, it refuses an icon it has already and one it never had.
bool AddTrayIcon(TNativeTrayIcon* t) {
    Record("NotifyIcon add");
    if (!M().trayAccepted || M().trayShown) return false;
    M().trayShown = t;
    M().trayTip = t->icon->Hint;
    return true;
}

bool RemoveTrayIcon(TNativeTrayIcon* t) {
    Record("NotifyIcon delete");
    if (!M().trayAccepted || M().trayShown != t) return false;
    M().trayShown = nullptr;
    return true;
}

bool ModifyTrayIcon(TNativeTrayIcon* t) {
    Record("NotifyIcon modify");
    if (!M().trayAccepted || M().trayShown != t) return false;
    // The tip is a copy: a changed Hint shows in TrayTip only after this call.
    M().trayTip = t->icon->Hint;
    return true;
}

}  // namespace native

namespace Headless {

void SetTrayIconAccepted(bool accepted) { M().trayAccepted = accepted; }
bool TrayIconPresent() { return M().trayShown != nullptr; }
std::string TrayTip() { return M().trayShown ? M().trayTip : std::string(); }

bool ClickTrayIcon(TMouseButton button) {
    TNativeTrayIcon* t = M().trayShown;
    if (!t) return false;
    Deliver([&] { t->icon->MouseDown(button); });
    PaintPending();
    return true;
}

void RestartShell() {
    // Cleared before the icons are told, or an icon adding itself again would be refused as
    // already there.
    M().trayShown = nullptr;
    for (TNativeTrayIcon* t : std::vector<TNativeTrayIcon*>(M().trayIcons)) {
        Deliver([&] { t->icon->ShellRestarted(); });
        PaintPending();
    }
}

}  // namespace Headless
