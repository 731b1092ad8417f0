/*
 * Decides where a face's window stands among the monitors' work areas, moving it only when too
 * little of it shows or when a face of another size replaces it. PlaceReplacement first tries the
 * area that held the old face wholly and otherwise leaves the choice to KeepOnScreen; both use
 * Into for the final position. Differences are taken in 64 bits, since coordinates far apart would
 * overflow 32.
 */
#include "config/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Spans 0 to 100 and 130 to 200 are 30 apart, in either order; spans that touch or overlap give 0.
std::int64_t Gap(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    return std::max<std::int64_t>({0, lo2 - hi1, lo1 - hi2});
}

// Squared distance between the rectangles: 0 when they touch or overlap.
std::int64_t Distance(const TRect& a, const TRect& b) {
    const std::int64_t dx = Gap(a.Left, a.Right, b.Left, b.Right), dy = Gap(a.Top, a.Bottom, b.Top, b.Bottom);
    return dx * dx + dy * dy;
}

std::int64_t Overlap(std::int64_t lo1, std::int64_t hi1, std::int64_t lo2, std::int64_t hi2) {
    return std::max<std::int64_t>(0, std::min(hi1, hi2) - std::max(lo1, lo2));
}

// Within [lo, hi - size]; a size beyond the span keeps the start at lo.
std::int32_t Fit(std::int32_t at, std::int64_t size, std::int32_t lo, std::int32_t hi) {
    // std::clamp needs its upper bound no lower than its lower one, which the max ensures. In 0 to
    // 800, a size of 200 at 700 moves to 600, and a size of 1000 starts at 0.
    const std::int64_t last = std::max<std::int64_t>(lo, hi - size);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(at, lo, last));
}

TPoint Into(const TRect& face, const TRect& area) {
    const std::int64_t w = std::int64_t(face.Right) - face.Left, h = std::int64_t(face.Bottom) - face.Top;
    return {Fit(face.Left, w, area.Left, area.Right), Fit(face.Top, h, area.Top, area.Bottom)};
}

bool Wholly(const TRect& face, const TRect& area) {
    return face.Left >= area.Left && face.Top >= area.Top && face.Right <= area.Right && face.Bottom <= area.Bottom;
}

}  // namespace

bool VisibleEnough(const TRect& Face, const std::vector<TRect>& WorkAreas) {
    // A face 20 wide and 50 high needs 20 x 32 showing. One area must hold that much alone: parts
    // on two monitors are not added up.
    const std::int64_t needW = std::min<std::int64_t>(MinVisiblePart, std::int64_t(Face.Right) - Face.Left);
    const std::int64_t needH = std::min<std::int64_t>(MinVisiblePart, std::int64_t(Face.Bottom) - Face.Top);
    for (const TRect& a : WorkAreas)
        if (Overlap(Face.Left, Face.Right, a.Left, a.Right) >= needW &&
            Overlap(Face.Top, Face.Bottom, a.Top, a.Bottom) >= needH)
            return true;
    return false;
}

TPoint KeepOnScreen(const TRect& Face, const std::vector<TRect>& WorkAreas) {
    // The test for an empty list must come first, because front() below needs an element.
    if (WorkAreas.empty() || VisibleEnough(Face, WorkAreas)) return {Face.Left, Face.Top};
    const TRect* nearest = &WorkAreas.front();
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const TRect& a : WorkAreas) {
        const std::int64_t d = Distance(Face, a);
        // The strict comparison keeps the earlier area when two are equally near.
        if (d < best) best = d, nearest = &a;
    }
    return Into(Face, *nearest);
}

TPoint PlaceReplacement(const TRect& Shown, std::int32_t Width, std::int32_t Height,
                        const std::vector<TRect>& WorkAreas) {
    const TRect next{Shown.Left, Shown.Top, static_cast<std::int32_t>(std::int64_t(Shown.Left) + Width),
                     static_cast<std::int32_t>(std::int64_t(Shown.Top) + Height)};
    // A face shown at 700 to 800 in an area ending at 800 moves to 600 when its replacement is 200
    // wide. An empty rectangle names no monitor, so it skips this search.
    if (!Shown.IsEmpty())
        for (const TRect& a : WorkAreas)
            if (Wholly(Shown, a)) return Into(next, a);
    return KeepOnScreen(next, WorkAreas);
}
