#pragma once
// The system's constants that the program uses by their Windows names, declared by the
// toolkit in a namespace of its own. No file that includes <windows.h> includes this one:
// the system's macros would rewrite these declarations. platform/win32/WinApi.cpp checks
// every value against the system's.
#include <cstdint>

#include "platform/Types.h"

namespace WinConst {
// Window messages. The two mouse messages are what the tray icon's callback reports.
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_APP = 0x8000;
// Windows.
constexpr int SW_HIDE = 0;
// The notification-area icon.
constexpr std::uint32_t NIM_ADD = 0;
constexpr std::uint32_t NIM_DELETE = 2;
constexpr std::uint32_t NIF_MESSAGE = 1;
constexpr std::uint32_t NIF_ICON = 2;
constexpr std::uint32_t NIF_TIP = 4;
// Regions.
constexpr int WINDING = 2;
constexpr int RGN_XOR = 3;
constexpr int ERROR = 0;
// The registry.
constexpr THandle HKEY_CURRENT_USER = 0x80000001u;
}  // namespace WinConst

// The program's code reads as the system's documentation does.
using namespace WinConst;
