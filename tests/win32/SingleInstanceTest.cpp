/*
 * Runs two TSingleInstance objects of one name inside a single process, the second standing in for
 * a later start of the program. One test checks which of them counts as first and the mutex behind
 * that; the other follows the menu request through a real window's message queue to the callback.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/SingleInstance.h"

namespace {

const std::string Name = "Blinkwood Divo single instance test";
constexpr char WindowClass[] = "DivoSingleInstanceTest";

TEST(SingleInstance, TheFirstHoldsTheSessionsNamedMutexUntilItGoes) {
    {
        const TSingleInstance first(Name, WindowClass);
        EXPECT_TRUE(first.First());
        const TSingleInstance second(Name, WindowClass);
        EXPECT_FALSE(second.First());
        // Opened by name, not created, so null means no such mutex exists. The handle is closed
        // inside the block because an open one would keep the mutex in existence after both
        // objects are gone.
        const HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, ("Local\\" + Name).c_str());
        EXPECT_NE(mutex, nullptr);
        if (mutex) ::CloseHandle(mutex);
    }
    const TSingleInstance again(Name, WindowClass);
    EXPECT_TRUE(again.First());
}

TEST(SingleInstance, ALaterStartPostsItsRequestToTheFirstOnesWindow) {
    TApplication app;
    TForm* form = TComponent::Create<TForm>(&app);
    form->WindowClassName = WindowClass;
    TSingleInstance first(Name, WindowClass);
    const TSingleInstance second(Name, WindowClass);
    EXPECT_FALSE(second.AskFirstToShowMenu());  // no window of the class yet
    int asked = 0;
    first.Answer(*form, [&] { ++asked; });
    ASSERT_TRUE(second.AskFirstToShowMenu());
    EXPECT_EQ(asked, 0);  // posted: the first one answers from its message loop

    // Registering equal strings yields the same message number, so this text must match what the
    // sender registers.
    const UINT request = ::RegisterWindowMessageA((Name + ": show the menu").c_str());
    const HWND wnd = reinterpret_cast<HWND>(form->Handle());
    MSG m;
    ASSERT_TRUE(::PeekMessageA(&m, wnd, request, request, PM_REMOVE));
    ::DispatchMessageA(&m);
    EXPECT_EQ(asked, 1);
}

}  // namespace
