// The one file that sees the toolkit's constants and the system's together: the toolkit's
// values are copied before <windows.h> turns their names into its macros, then compared.
#include <cstdint>

#include "platform/Keys.h"
#include "platform/WinConst.h"

// HKEY_CURRENT_USER is missing: the system's is a pointer, which no constant can compare.
#define DIVO_SYSTEM_NAMES(X) \
    X(WINDING)               \
    X(RGN_XOR)               \
    X(ERROR)

namespace {
#define DIVO_INDEX(name) Index_##name,
#define DIVO_VALUE(name) static_cast<std::int64_t>(name),
enum { DIVO_SYSTEM_NAMES(DIVO_INDEX) };
constexpr std::int64_t ToolkitValues[] = {DIVO_SYSTEM_NAMES(DIVO_VALUE)};
}  // namespace

#include "platform/win32/Win.h"

#define DIVO_CHECK(name) \
    static_assert(ToolkitValues[Index_##name] == static_cast<std::int64_t>(name), #name " differs from the system's");
DIVO_SYSTEM_NAMES(DIVO_CHECK)
#undef DIVO_CHECK
#undef DIVO_VALUE
#undef DIVO_INDEX
#undef DIVO_SYSTEM_NAMES

static_assert(vkReturn == VK_RETURN && vkEscape == VK_ESCAPE && vkPrior == VK_PRIOR && vkNext == VK_NEXT);
static_assert(vkAdd == VK_ADD && vkSubtract == VK_SUBTRACT && vkOemPlus == VK_OEM_PLUS && vkOemMinus == VK_OEM_MINUS);

#include <cstddef>
#include <vector>

#include "platform/WinApi.h"
#include "platform/win32/Backend.h"

void TNativeRegionDeleter::operator()(TNativeRegion* r) const { delete r; }

TRegion CreatePolygonRgn(const TPoint* Points, int Count, int FillMode) {
    if (!Points || Count < 1) return TRegion();
    std::vector<POINT> points(static_cast<std::size_t>(Count));
    for (std::size_t i = 0; i < points.size(); ++i) points[i] = POINT{Points[i].x, Points[i].y};
    TRegionHandle region(::CreatePolygonRgn(points.data(), Count, FillMode));
    if (!region) return TRegion();
    return TRegion(new TNativeRegion{std::move(region)});
}

int CombineRgn(TRegion& Dest, const TRegion& Src1, const TRegion& Src2, int Mode) {
    if (!Dest.Valid() || !Src1.Valid() || !Src2.Valid()) return ERROR;
    return ::CombineRgn(Dest.Get()->region.Get(), Src1.Get()->region.Get(), Src2.Get()->region.Get(), Mode);
}

int SetWindowRgn(THandle Wnd, TRegion& Region, bool Redraw) {
    if (!Region.Valid()) return 0;
    const int result = ::SetWindowRgn(reinterpret_cast<HWND>(Wnd), Region.Get()->region.Get(), Redraw);
    if (result != 0) {
        // The system owns the region from here on.
        Region.Get()->region.Release();
        Region = TRegion();
    }
    return result;
}
