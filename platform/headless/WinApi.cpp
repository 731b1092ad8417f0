#include "platform/WinApi.h"

#include <algorithm>

#include "platform/WinConst.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

using namespace Headless;

void TNativeRegionDeleter::operator()(TNativeRegion* r) const { delete r; }

TRegion CreatePolygonRgn(const TPoint* Points, int Count, int) {
    // Pixels beyond the screen's size show in no window here, and would only cost time.
    const TRect screen{0, 0, std::max(M().screen.x, M().desktop.Width()), std::max(M().screen.y, M().desktop.Height())};
    return TRegion(new TNativeRegion{FillPolygon(Points, Count, screen)});
}

int CombineRgn(TRegion& Dest, const TRegion& Src1, const TRegion& Src2, int Mode) {
    if (!Dest.Valid() || !Src1.Valid() || !Src2.Valid() || Mode != RGN_XOR) return ERROR;
    Dest.Get()->mask = TPixelMask::Xor(Src1.Get()->mask, Src2.Get()->mask);
    return Dest.Get()->mask.Count() == 0 ? 1 : 3;
}

int SetWindowRgn(THandle Wnd, TRegion& Region, bool Redraw) {
    auto it = M().windows.find(Wnd);
    if (it == M().windows.end() || !Region.Valid()) return 0;
    Record("SetWindowRgn");
    TNativeWindow* w = it->second;
    w->region = std::move(Region.Get()->mask);
    delete Region.Release();
    if (Redraw && w->visible) w->dirty = {TRect{0, 0, w->bounds.Width(), w->bounds.Height()}};
    return 1;
}
