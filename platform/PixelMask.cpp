/*
 * Holds a pixel set as one byte per pixel inside a bounding rectangle, row after row, and builds
 * such sets from polygons or from two other sets. FillPolygon sizes the mask to the clipped
 * outline, then for each row sorts the edge crossings and fills the spans between them. Xor gives
 * the pixels where two sets differ, so its Count is the size of their difference.
 */
#include "platform/PixelMask.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::int32_t Limit = 8192;
}

TPixelMask::TPixelMask(const TRect& bounds) : FBounds(bounds) {
    // A negative width or height must not reach the size_t product below, where it would become
    // huge.
    if (FBounds.IsEmpty()) FBounds = {};
    FBits.assign(std::size_t(FBounds.Width()) * std::size_t(FBounds.Height()), 0);
}

// Counts bytes equal to 1, so whatever writes FBits must store exactly 0 or 1.
std::size_t TPixelMask::Count() const { return static_cast<std::size_t>(std::count(FBits.begin(), FBits.end(), 1)); }

// Row by row, a span at a time: a region may be as large as 8192 x 8192.
TPixelMask TPixelMask::Xor(const TPixelMask& a, const TPixelMask& b) {
    TPixelMask r(a.FBounds.Union(b.FBounds));
    for (const TPixelMask* m : {&a, &b}) {
        const TRect& mb = m->FBounds;
        for (std::int32_t y = mb.Top; y < mb.Bottom; ++y) {
            const std::uint8_t* from = &m->FBits[m->Index(mb.Left, y)];
            std::uint8_t* to = &r.FBits[r.Index(mb.Left, y)];
            for (std::int32_t x = 0; x < mb.Width(); ++x) to[x] ^= from[x];
        }
    }
    return r;
}

TPixelMask FillPolygon(const TPoint* pts, int n, const TRect& clip) {
    if (n < 3) return TPixelMask();
    std::int64_t minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min<std::int64_t>(minX, pts[i].x);
        maxX = std::max<std::int64_t>(maxX, pts[i].x);
        minY = std::min<std::int64_t>(minY, pts[i].y);
        maxY = std::max<std::int64_t>(maxY, pts[i].y);
    }
    // Clamped while still 64-bit; the right and bottom stay exclusive.
    const TRect bounds = TRect{static_cast<std::int32_t>(std::clamp<std::int64_t>(minX, 0, Limit)),
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(minY, 0, Limit)),
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(maxX, 0, Limit)),
                               static_cast<std::int32_t>(std::clamp<std::int64_t>(maxY, 0, Limit))}
                             .Intersect(clip);
    TPixelMask mask(bounds);
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (std::int32_t y = bounds.Top; y < bounds.Bottom; ++y) {
        const double yc = y;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const TPoint& a = pts[i];
            const TPoint& b = pts[(i + 1) % n];
            if (a.y == b.y) continue;
            const bool down = a.y < b.y;
            const double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            // The lower end is excluded, so where two edges continue downward through a shared
            // vertex, the row gets one crossing, not two.
            if (yc < y0 || yc >= y1) continue;
            const double x = a.x + (yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            xs.push_back({x, down ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        int winding = 0;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            // Loops running the same way add up to 2 and stay filled; opposite ones cancel to 0
            // and leave a hole.
            winding += xs[k].dir;
            if (winding == 0) continue;
            // pixels whose top-left corner lies in [xs[k].x, xs[k+1].x)
            const double from = std::ceil(xs[k].x), to = std::ceil(xs[k + 1].x);
            // Keeps the fill within this row's bytes. Crossings at 1.5 and 4 fill pixels 2 and 3.
            const std::int32_t x0 = static_cast<std::int32_t>(std::max<double>(from, bounds.Left));
            const std::int32_t x1 = static_cast<std::int32_t>(std::min<double>(to, bounds.Right));
            if (x0 < x1) std::fill_n(&mask.FBits[mask.Index(x0, y)], x1 - x0, std::uint8_t{1});
        }
    }
    return mask;
}
