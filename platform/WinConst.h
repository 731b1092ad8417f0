#pragma once
// The system's constants that the program uses by their Windows names, declared by the
// toolkit in a namespace of its own. No file that includes <windows.h> includes this one:
// the system's macros would rewrite these declarations. platform/win32/WinApi.cpp checks
// every value against the system's.
#include <cstdint>

#include "platform/Types.h"

namespace WinConst {
// Window messages.
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr std::uint32_t WM_ENDSESSION = 0x0016;
constexpr std::uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_CONTEXTMENU = 0x007B;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
constexpr std::uint32_t WM_APP = 0x8000;
// Keys.
constexpr std::uint32_t VK_RETURN = 0x0D;
constexpr std::uint32_t VK_ESCAPE = 0x1B;
constexpr std::uint32_t VK_PRIOR = 0x21;  // Page Up
constexpr std::uint32_t VK_NEXT = 0x22;   // Page Down
constexpr std::uint32_t VK_ADD = 0x6B;    // the keypad's
constexpr std::uint32_t VK_SUBTRACT = 0x6D;
constexpr std::uint32_t VK_OEM_PLUS = 0xBB;  // the main keyboard's, whatever the layout
constexpr std::uint32_t VK_OEM_MINUS = 0xBD;
// Message boxes and windows.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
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
}  // namespace WinConst

// The program's code reads as the system's documentation does.
using namespace WinConst;
