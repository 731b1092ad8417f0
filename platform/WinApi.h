#pragma once
// The operating-system calls that the program makes by name, behind small C++ faces. The
// constants they take are in platform/WinConst.h; this header names none of the system's
// macros, so the backend's files may include it after <windows.h>.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Types.h"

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
// Dest becomes the combination of Src1 and Src2; 0 (ERROR) on failure.
int CombineRgn(TRegion& Dest, const TRegion& Src1, const TRegion& Src2, int Mode);
// Cuts the window to the region; on success the system owns it. 0 on failure.
int SetWindowRgn(THandle Wnd, TRegion& Region, bool Redraw);
