#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/TrayIcon.h"
#include "platform/win32/Backend.h"

namespace {

// The first form of the record, as a 32-bit program hands it to the shell.
TEST(NotifyIconData, FieldsSitAtTheFirstFormsOffsets) {
    const struct {
        const char* field;
        std::size_t offset, expected;
    } fields[] = {
        {"cbSize", offsetof(NOTIFYICONDATAA, cbSize), 0},
        {"hWnd", offsetof(NOTIFYICONDATAA, hWnd), 4},
        {"uID", offsetof(NOTIFYICONDATAA, uID), 8},
        {"uFlags", offsetof(NOTIFYICONDATAA, uFlags), 12},
        {"uCallbackMessage", offsetof(NOTIFYICONDATAA, uCallbackMessage), 16},
        {"hIcon", offsetof(NOTIFYICONDATAA, hIcon), 20},
        {"szTip", offsetof(NOTIFYICONDATAA, szTip), 24},
    };
    for (const auto& f : fields) EXPECT_EQ(f.offset, f.expected) << f.field;
    EXPECT_EQ(offsetof(NOTIFYICONDATAA, szTip) + 64, NOTIFYICONDATAA_V1_SIZE);  // later forms have 128
    EXPECT_EQ(NOTIFYICONDATAA_V1_SIZE, 88u);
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

std::vector<HWND> Added(const std::vector<HWND>& before) {
    std::vector<HWND> added;
    const std::vector<HWND> after = TrayIconWindows();
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

void Pump() {
    MSG m;
    while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&m);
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

    NOTIFYICONDATAA d{};
    d.cbSize = NOTIFYICONDATAA_V1_SIZE;
    d.hWnd = owner;
    d.uID = 42;  // unlike every other field
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = TrayMessage;
    d.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    std::strcpy(d.szTip, "Divo");
    const std::vector<HWND> before = TrayIconWindows();
    ASSERT_TRUE(::Shell_NotifyIconA(NIM_ADD, &d));
    const std::vector<HWND> added = Added(before);
    ASSERT_EQ(added.size(), 1u);

    // Sent, not posted: the icon has called back by the time each press returns.
    ::SendMessageA(added[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageA(added[0], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(Callbacks, (std::vector<std::pair<WPARAM, LPARAM>>{{42, WM_LBUTTONDOWN}, {42, WM_RBUTTONDOWN}}));

    NOTIFYICONDATAA other = d;
    other.uID = 43;
    EXPECT_FALSE(::Shell_NotifyIconA(NIM_DELETE, &other));
    EXPECT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &d));
    EXPECT_EQ(TrayIconWindows(), before);
    ::DestroyWindow(owner);
}

// The toolkit's icon on a form, as the face window has it.
class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest() {
        form = TComponent::Create<TForm>(&app);
        form->WindowClassName = "DivoTrayIconTest";
        icon = TComponent::Create<TTrayIcon>(form);
        icon->Hint = "Blinkwood Divo: click for menu";
        icon->Icon = app.Icon();
        icon->OnMouseDown = [this](TObject* sender, TMouseButton b) {
            EXPECT_EQ(sender, icon);
            pressed.push_back(b);
        };
    }
    ~TrayIconTest() override {
        if (icon->Visible()) icon->Hide();
    }
    HWND Wnd() const { return reinterpret_cast<HWND>(form->Handle()); }
    NOTIFYICONDATAA Record() const { return win32::TrayIconRecord(*icon->NativeTrayIcon()); }

    TApplication app;
    TForm* form;
    TTrayIcon* icon;
    std::vector<TMouseButton> pressed;
};

TEST_F(TrayIconTest, TheRecordIsTheFirstFormNamingTheFormItsMessageTheIconAndTheTip) {
    const std::vector<HWND> before = TrayIconWindows();
    ASSERT_TRUE(icon->Show());
    EXPECT_EQ(Added(before).size(), 1u);
    const NOTIFYICONDATAA d = Record();
    EXPECT_EQ(d.cbSize, 88u);
    EXPECT_EQ(d.hWnd, Wnd());
    EXPECT_EQ(d.uID, 0u);
    EXPECT_EQ(d.uFlags, 7u);  // NIF_MESSAGE, NIF_ICON and NIF_TIP
    EXPECT_EQ(d.uCallbackMessage, 0x8064u);
    EXPECT_EQ(reinterpret_cast<THandle>(d.hIcon), app.Icon());
    EXPECT_STREQ(d.szTip, "Blinkwood Divo: click for menu");
    icon->Hide();
    EXPECT_EQ(TrayIconWindows(), before);

    icon->Hint = std::string(100, 'x');  // the first form's tip holds 63 characters and its end
    EXPECT_EQ(std::string(Record().szTip), std::string(63, 'x'));
}

// What the shell reports in lParam: only a press of a button is one on the icon.
TEST_F(TrayIconTest, OnlyPressesOfAButtonReachTheIcon) {
    ASSERT_TRUE(icon->Show());
    for (LPARAM event : {WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MBUTTONUP,
                         WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN})
        ::SendMessageA(Wnd(), 0x8064, 0, event);
    EXPECT_EQ(pressed,
              (std::vector<TMouseButton>{TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}));

    // And through the shell: a press on the icon itself.
    pressed.clear();
    icon->Hide();
    const std::vector<HWND> before = TrayIconWindows();
    ASSERT_TRUE(icon->Show());
    const std::vector<HWND> added = Added(before);
    ASSERT_EQ(added.size(), 1u);
    ::SendMessageA(added[0], WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(pressed, (std::vector<TMouseButton>{TMouseButton::mbRight}));
}

// A shell that starts again (after a crash, say) knows no icons until each program adds its own.
TEST_F(TrayIconTest, AShellThatStartsAgainGetsTheIconBackUnlessItWasRemoved) {
    const std::vector<HWND> before = TrayIconWindows();
    ASSERT_TRUE(icon->Show());
    NOTIFYICONDATAA d = Record();
    ASSERT_TRUE(::Shell_NotifyIconA(NIM_DELETE, &d));  // what the shell lost
    const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    ::SendMessageA(Wnd(), taskbarCreated, 0, 0);
    EXPECT_EQ(Added(before).size(), 1u);

    icon->Hide();
    ::SendMessageA(Wnd(), taskbarCreated, 0, 0);
    EXPECT_EQ(TrayIconWindows(), before);
}

}  // namespace
