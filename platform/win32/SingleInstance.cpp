#include "platform/win32/Win.h"

#include "platform/SingleInstance.h"

#include "platform/Forms.h"
#include "platform/win32/Backend.h"

namespace {
// The request a later start posts to the first one's window: a number unique to its name.
UINT ShowMenuMessage(const std::string& name) { return ::RegisterWindowMessageA((name + ": show the menu").c_str()); }
}  // namespace

TSingleInstance::TSingleInstance(const std::string& Name, const std::string& WindowClassName)
    : FName(Name), FWindowClassName(WindowClassName) {
    // "Local\\": the user's own session, so another user's face on the same machine is no obstacle.
    const HANDLE mutex = ::CreateMutexA(nullptr, FALSE, ("Local\\" + Name).c_str());
    // Without a lock to hold (no such object to be had), the program runs rather than not at all.
    FFirst = mutex == nullptr || ::GetLastError() != ERROR_ALREADY_EXISTS;
    FHandle = reinterpret_cast<THandle>(mutex);
}

TSingleInstance::~TSingleInstance() {
    win32::RemoveMessageHooks(this);
    if (FHandle) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

bool TSingleInstance::AskFirstToShowMenu() const {
    const HWND wnd = ::FindWindowA(FWindowClassName.c_str(), nullptr);
    return wnd && ::PostMessageA(wnd, ShowMenuMessage(FName), 0, 0);
}

void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
    if (const UINT message = ShowMenuMessage(FName))
        win32::SetMessageHook(reinterpret_cast<HWND>(Window.Handle()), message, this,
                              [this](WPARAM, LPARAM) { ShowMenuAsked(); });
}
