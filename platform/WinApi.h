#pragma once
// The operating-system calls that the program makes by name, behind small C++ faces, and the
// constants it uses with them. Where the system's own headers are included first, their
// definitions stand and these are skipped.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Types.h"

#ifndef WM_APP
constexpr std::uint32_t WM_APP = 0x8000;
#endif
#ifndef WM_LBUTTONDOWN
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
#endif
#ifndef WM_RBUTTONDOWN
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
#endif
#ifndef MB_OK
constexpr unsigned MB_OK = 0x0;
#endif
#ifndef MB_ICONERROR
constexpr unsigned MB_ICONERROR = 0x10;
#endif
#ifndef SW_HIDE
constexpr int SW_HIDE = 0;
#endif
#ifndef NIM_ADD
constexpr std::uint32_t NIM_ADD = 0;
#endif
#ifndef NIM_DELETE
constexpr std::uint32_t NIM_DELETE = 2;
#endif
#ifndef NIF_MESSAGE
constexpr std::uint32_t NIF_MESSAGE = 1;
#endif
#ifndef NIF_ICON
constexpr std::uint32_t NIF_ICON = 2;
#endif
#ifndef NIF_TIP
constexpr std::uint32_t NIF_TIP = 4;
#endif
#ifndef WINDING
constexpr int WINDING = 2;
#endif
#ifndef RGN_XOR
constexpr int RGN_XOR = 3;
#endif
#ifndef ERROR
constexpr int ERROR = 0;
#endif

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

// A region of window pixels, owned until handed to the system.
struct TNativeRegion;
struct TNativeRegionDeleter {
    void operator()(TNativeRegion* r) const;
};
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(TNativeRegion* r) : FRegion(r) {}
    bool Valid() const { return FRegion != nullptr; }
    TNativeRegion* Get() const { return FRegion.get(); }
    TNativeRegion* Release() { return FRegion.release(); }

private:
    std::unique_ptr<TNativeRegion, TNativeRegionDeleter> FRegion;
};

// The polygon through the points, joined back to the first, filled by the given rule.
TRegion CreatePolygonRgn(const TPoint* Points, int Count, int FillMode);
// Dest becomes the combination of Src1 and Src2; ERROR (0) on failure.
int CombineRgn(TRegion& Dest, const TRegion& Src1, const TRegion& Src2, int Mode);
// Cuts the window to the region; on success the system owns it. 0 on failure.
int SetWindowRgn(THandle Wnd, TRegion& Region, bool Redraw);
