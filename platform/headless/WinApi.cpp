/*
 * Simulates a few Win32 calls on the machine's state; showing a window and tray calls are also
 * logged.
 */
#include "platform/WinApi.h"

#include "platform/WinConst.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

using namespace Headless;

std::uint32_t RegisterWindowMessageA(const std::string& Name) {
    std::uint32_t h = 0;
    for (char c : Lower(Name)) h = h * 31 + static_cast<unsigned char>(c);
    // Lower-casing makes names that differ only in case share a number, between 0xC000 and 0xFFFE:
    // "A" hashes to 97 and gives 0xC061.
    return 0xC000 + h % 0x3FFF;
}

// Returns whether the window was visible before, not whether the call worked. Every command but
// SW_HIDE counts as showing, and an unknown handle is logged but changes nothing.
bool ShowWindow(THandle Wnd, int CmdShow) {
    Record("ShowWindow " + std::to_string(Wnd) + " " + std::to_string(CmdShow));
    const bool show = CmdShow != SW_HIDE;
    if (Wnd == AppHandle) {
        const bool was = M().appVisible;
        M().appVisible = show;
        return was;
    }
    auto it = M().windows.find(Wnd);
    if (it == M().windows.end()) return false;
    const bool was = it->second->visible;
    it->second->visible = show;
    return was;
}

bool Shell_NotifyIconA(std::uint32_t Message, const TNotifyIconData& Data) {
    Record(std::string("NotifyIcon ") + (Message == NIM_ADD ? "add" : Message == NIM_DELETE ? "delete" : "modify"));
    if (!M().notifyOk) return false;
    if (Message == NIM_ADD) {
        if (M().trayPresent) return false;
        M().trayPresent = true;
        M().tray = Data;
    } else if (Message == NIM_DELETE) {
        if (!M().trayPresent) return false;
        M().trayPresent = false;
    }
    return true;
}
