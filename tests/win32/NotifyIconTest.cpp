#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/WinApi.h"

namespace {

// The first form of the record, as a 32-bit program hands it to the shell.
TEST(NotifyIconData, FieldsSitAtTheFirstFormsOffsets) {
    const struct {
        const char* field;
        std::size_t offset, expected;
    } fields[] = {
        {"cbSize", offsetof(TNotifyIconData, cbSize), 0},
        {"hWnd", offsetof(TNotifyIconData, hWnd), 4},
        {"uID", offsetof(TNotifyIconData, uID), 8},
        {"uFlags", offsetof(TNotifyIconData, uFlags), 12},
        {"uCallbackMessage", offsetof(TNotifyIconData, uCallbackMessage), 16},
        {"hIcon", offsetof(TNotifyIconData, hIcon), 20},
        {"szTip", offsetof(TNotifyIconData, szTip), 24},
    };
    for (const auto& f : fields) EXPECT_EQ(f.offset, f.expected) << f.field;
    EXPECT_EQ(sizeof(TNotifyIconData::szTip), 64u);  // the first form's tip; later forms have 128
    EXPECT_EQ(sizeof(TNotifyIconData), 88u);
}

// Under Wine each icon is a window of this class, in Wine's own standalone tray when the
// display has no notification area.
std::vector<HWND> TrayIconWindows() {
    std::vector<HWND> found;
    struct Walk {
        static BOOL CALLBACK Visit(HWND wnd, LPARAM list) {
            char name[64] = {};
            ::GetClassNameA(wnd, name, sizeof name);
            if (std::strcmp(name, "__winex11_tray_icon") == 0)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(wnd);
            ::EnumChildWindows(wnd, Visit, list);
            return TRUE;
        }
    };
    ::EnumWindows(Walk::Visit, reinterpret_cast<LPARAM>(&found));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

constexpr UINT TrayMessage = WM_APP + 5;
std::vector<std::pair<WPARAM, LPARAM>> Callbacks;  // what the shell sent with TrayMessage

LRESULT CALLBACK OwnerProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == TrayMessage) Callbacks.emplace_back(w, l);
    return ::DefWindowProcA(wnd, msg, w, l);
}

// A real icon: the shell finds our window, id and message where the record puts them.
TEST(NotifyIcon, TheShellAnswersTheOwnerWithTheIdAndMessageOfTheRecord) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "DivoTrayOwner";
    ASSERT_NE(::RegisterClassA(&wc), 0);
    const HWND owner = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);

    TNotifyIconData d;
    d.cbSize = sizeof d;
    d.hWnd = owner;
    d.uID = 42;  // unlike every other field
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = TrayMessage;
    d.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    std::strcpy(d.szTip, "Divo");
    const std::vector<HWND> before = TrayIconWindows();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, d));
    std::vector<HWND> added;
    const std::vector<HWND> after = TrayIconWindows();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    ASSERT_EQ(added.size(), 1u);

    // Sent, not posted: the icon has called back by the time each press returns.
    ::SendMessageA(added[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(added[0], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
    EXPECT_EQ(Callbacks, (std::vector<std::pair<WPARAM, LPARAM>>{{42, WM_LBUTTONDOWN}, {42, WM_RBUTTONDOWN}}));

    TNotifyIconData other = d;
    other.uID = 43;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, other));
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, d));
    EXPECT_EQ(TrayIconWindows(), before);
    ::DestroyWindow(owner);
}

}  // namespace
