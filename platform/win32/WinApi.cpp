// The one file that sees the toolkit's constants and the system's together: the toolkit's
// values are copied before <windows.h> turns their names into its macros, then compared.
#include <cstdint>

#include "platform/WinConst.h"

// One list, expanded three times: into indexes, into the toolkit's values and into the checks. A
// name added here is covered by all three, and must exist on both sides.
#define DIVO_SYSTEM_NAMES(X) \
    X(WM_CLOSE)              \
    X(WM_QUERYENDSESSION)    \
    X(WM_ENDSESSION)         \
    X(WM_DISPLAYCHANGE)      \
    X(WM_KEYDOWN)            \
    X(VK_RETURN)             \
    X(VK_ESCAPE)             \
    X(VK_PRIOR)              \
    X(VK_NEXT)               \
    X(VK_ADD)                \
    X(VK_SUBTRACT)           \
    X(VK_OEM_PLUS)           \
    X(VK_OEM_MINUS)          \
    X(WM_CONTEXTMENU)        \
    X(WM_MOUSEMOVE)          \
    X(WM_LBUTTONDOWN)        \
    X(WM_LBUTTONUP)          \
    X(WM_LBUTTONDBLCLK)      \
    X(WM_RBUTTONDOWN)        \
    X(WM_RBUTTONDBLCLK)      \
    X(WM_MBUTTONDOWN)        \
    X(WM_MBUTTONDBLCLK)      \
    X(WM_CAPTURECHANGED)     \
    X(WM_APP)                \
    X(MB_OK)                 \
    X(MB_ICONERROR)          \
    X(MB_YESNO)              \
    X(MB_ICONQUESTION)       \
    X(IDOK)                  \
    X(IDYES)                 \
    X(IDNO)                  \
    X(SW_HIDE)               \
    X(NIM_ADD)               \
    X(NIM_DELETE)            \
    X(NIF_MESSAGE)           \
    X(NIF_ICON)              \
    X(NIF_TIP)               \
    X(WINDING)               \
    X(RGN_XOR)               \
    X(ERROR)

namespace {
#define DIVO_INDEX(name) Index_##name,
#define DIVO_VALUE(name) static_cast<std::int64_t>(name),
enum { DIVO_SYSTEM_NAMES(DIVO_INDEX) };
// Built in the same order as the enum, so Index_WM_CLOSE is 0 and element 0 holds the toolkit's
// WM_CLOSE. It must stand before Win.h, or the system's values would be compared with themselves.
constexpr std::int64_t ToolkitValues[] = {DIVO_SYSTEM_NAMES(DIVO_VALUE)};
}  // namespace

#include "platform/win32/Win.h"

// Pasting and quoting take the name as written, while the bare name in the cast expands to the
// system's macro: ToolkitValues[Index_WM_CLOSE] meets the system's WM_CLOSE.
#define DIVO_CHECK(name) \
    static_assert(ToolkitValues[Index_##name] == static_cast<std::int64_t>(name), #name " differs from the system's");
DIVO_SYSTEM_NAMES(DIVO_CHECK)
#undef DIVO_CHECK
#undef DIVO_VALUE
#undef DIVO_INDEX
#undef DIVO_SYSTEM_NAMES

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/WinApi.h"
#include "platform/win32/Backend.h"

static_assert(sizeof(TNotifyIconData) == NOTIFYICONDATAA_V1_SIZE && sizeof(TNotifyIconData) == 88);
// Equal sizes would not reveal two swapped fields of the same width; Shell_NotifyIconA below
// copies raw bytes and needs each field in place.
static_assert(offsetof(TNotifyIconData, cbSize) == offsetof(NOTIFYICONDATAA, cbSize));
static_assert(offsetof(TNotifyIconData, hWnd) == offsetof(NOTIFYICONDATAA, hWnd));
static_assert(offsetof(TNotifyIconData, uID) == offsetof(NOTIFYICONDATAA, uID));
static_assert(offsetof(TNotifyIconData, uFlags) == offsetof(NOTIFYICONDATAA, uFlags));
static_assert(offsetof(TNotifyIconData, uCallbackMessage) == offsetof(NOTIFYICONDATAA, uCallbackMessage));
static_assert(offsetof(TNotifyIconData, hIcon) == offsetof(NOTIFYICONDATAA, hIcon));
static_assert(offsetof(TNotifyIconData, szTip) == offsetof(NOTIFYICONDATAA, szTip));

// The char pointer selects the system's overload; passing Name itself would call this function
// again without end.
std::uint32_t RegisterWindowMessageA(const std::string& Name) { return ::RegisterWindowMessageA(Name.c_str()); }

// As in the system, the result tells whether the window was visible before, not whether the call
// succeeded.
bool ShowWindow(THandle Wnd, int CmdShow) { return ::ShowWindow(reinterpret_cast<HWND>(Wnd), CmdShow) != 0; }

bool Shell_NotifyIconA(std::uint32_t Message, const TNotifyIconData& Data) {
    NOTIFYICONDATAA record{};
    // Fills the first 88 bytes; the later fields of the larger record stay zero. cbSize arrives as
    // the caller set it.
    std::memcpy(&record, &Data, sizeof Data);
    return ::Shell_NotifyIconA(Message, &record) != 0;
}

void TNativeRegionDeleter::operator()(TNativeRegion* r) const { delete r; }

TRegion CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
    // Bad input and a refusal by the system both end in an empty TRegion.
    if (!Points || Count < 1) return TRegion();
    std::vector<POINT> points(static_cast<std::size_t>(Count));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = POINT{Points[i].x, Points[i].y};
    TRegionHandle region(::CreatePolygonRgn(points.data(), Count, FillMode));
    if (!region) return TRegion();
    return TRegion(new TNativeRegion{std::move(region)});
}

// Dest must already hold a region, whose contents are replaced. ERROR is also GDI's own failure
// result, so callers test one value.
int CombineRgn(TRegion& Dest, const TRegion& Src1, const TRegion& Src2, int Mode) {
    if (!Dest.Valid() || !Src1.Valid() || !Src2.Valid()) return ERROR;
    return ::CombineRgn(Dest.Get()->region.Get(), Src1.Get()->region.Get(), Src2.Get()->region.Get(), Mode);
}

// On failure the caller keeps the region; on success Region comes back empty.
int SetWindowRgn(THandle Wnd, TRegion& Region, bool Redraw) {
    if (!Region.Valid()) return 0;
    const int result = ::SetWindowRgn(reinterpret_cast<HWND>(Wnd), Region.Get()->region.Get(), Redraw);
    if (result != 0) {
        // The system owns the region from here on.
        Region.Get()->region.Release();
        // Must follow the release: dropping the wrapper first would delete a region the window is
        // using.
        Region = TRegion();
    }
    return result;
}
