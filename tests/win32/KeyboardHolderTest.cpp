#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/Timers.h"

namespace {

std::string ClassOf(HWND w) {
    char name[64] = {};
    ::GetClassNameA(w, name, sizeof name);
    return name;
}

void Pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        ::Sleep(20);
    }
}

}  // namespace

// A menu leaves the holder for the next one ready: the system must never make it active by
// itself, or it would take the keyboard from the user's window that comes next.
TEST(KeyboardHolder, TheNextMenusHolderIsNeverMadeActiveWhenTheActiveWindowGoes) {
    TApplication app;
    TPopupMenu* menu = TComponent::Create<TPopupMenu>(&app);
    TMenuItem* item = TComponent::Create<TMenuItem>(menu);
    item->Caption = "&Item";
    menu->Items()->Add(item);
    for (int i = 0; i < 2; ++i) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(20);
        t->SetOnTimer([t](TObject*) {
            t->SetEnabled(false);
            ::EndMenu();
        });
        EXPECT_EQ(native::TrackPopupMenu(*menu, 100, 100), nullptr);
    }
    const HWND user = ::CreateWindowExA(0, "STATIC", "The user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                        200, 100, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(user);
    Pump();
    ::DestroyWindow(user);
    Pump();
    EXPECT_NE(ClassOf(::GetForegroundWindow()), "BlinkwoodDivoKeyboard");
    EXPECT_NE(ClassOf(::GetActiveWindow()), "BlinkwoodDivoKeyboard");
}
