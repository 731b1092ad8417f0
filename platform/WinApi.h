#pragma once
// The operating-system calls that the program makes by name, behind small C++ faces. The
// constants they take are in platform/WinConst.h; this header names none of the system's
// macros, so the backend's files may include it after <windows.h>.
#include <cstdint>
#include <string>

#include "platform/Types.h"

// The notification-area record in its first form: 88 bytes in the 32-bit program.
struct TNotifyIconData {
    std::uint32_t cbSize = 0;
    void* hWnd = nullptr;
    std::uint32_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    void* hIcon = nullptr;
    char szTip[64] = {};
};

// A message number unique to the name, the same for every program that asks.
std::uint32_t RegisterWindowMessageA(const std::string& Name);

// Hides or shows a window; true when it was visible before the call.
bool ShowWindow(THandle Wnd, int CmdShow);
// Adds or removes the notification-area icon; true on success.
bool Shell_NotifyIconA(std::uint32_t Message, const TNotifyIconData& Data);
