#include "platform/Surface.h"

#include <compare>
#include <cstdlib>
#include <limits>

void TSurface::Resize(std::int32_t w, std::int32_t h) {
    FWidth = std::max(w, 0);
    FHeight = std::max(h, 0);
    FPixels.assign(size_t(FWidth) * size_t(FHeight), 0);
}

void TSurface::FillRect(const TRect& r, TColor c) {
    const TRect a = r.Intersect(Bounds());
    for (std::int32_t y = a.Top; y < a.Bottom; ++y)
        std::fill(FPixels.begin() + std::ptrdiff_t(Index(a.Left, y)),
                  FPixels.begin() + std::ptrdiff_t(Index(a.Right, y)), c);
}

void TSurface::Draw(const TBitmap& bmp, std::int32_t x, std::int32_t y, const TRect& clip, bool transparent) {
    if (bmp.Empty()) return;
    const TRect place{x, y, SaturateInt32(std::int64_t(x) + bmp.Width), SaturateInt32(std::int64_t(y) + bmp.Height)};
    const TRect a = place.Intersect(clip).Intersect(Bounds());
    const std::uint32_t key = bmp.Pixel(0, bmp.Height - 1);
    for (std::int32_t py = a.Top; py < a.Bottom; ++py) {
        const std::uint32_t* src = bmp.Pixels.data() + size_t(std::int64_t(py) - y) * size_t(bmp.Width);
        std::uint32_t* dst = FPixels.data() + Index(0, py);
        for (std::int32_t px = a.Left; px < a.Right; ++px) {
            const std::uint32_t c = src[std::int64_t(px) - x];
            if (!transparent || c != key) dst[px] = c;
        }
    }
}

namespace {
// A product of two 64-bit numbers, exactly, as its high and low halves: no 128-bit type on i686.
struct TWide {
    std::uint64_t High, Low;
    auto operator<=>(const TWide&) const = default;
};
TWide Product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t low = a0 * b0, cross1 = a0 * b1, cross2 = a1 * b0;
    const std::uint64_t middle = (low >> 32) + (cross1 & 0xFFFFFFFF) + (cross2 & 0xFFFFFFFF);
    return {a1 * b1 + (cross1 >> 32) + (cross2 >> 32) + (middle >> 32), middle << 32 | (low & 0xFFFFFFFF)};
}
}  // namespace

void TSurface::FillEllipse(const TRect& box, TColor c, const TRect& clip) {
    // Exact sizes: a box spanning both ends of 32 bits is wider than Width() can say.
    const std::int64_t w = std::int64_t(box.Right) - box.Left, h = std::int64_t(box.Bottom) - box.Top;
    if (w <= 0 || h <= 0) return;
    const TRect a = box.Intersect(clip).Intersect(Bounds());
    // A pixel belongs to the ellipse when its centre does; doubled coordinates keep it exact:
    // X^2 h^2 + Y^2 w^2 <= w^2 h^2, tested as X^2 h^2 <= w^2 (h^2 - Y^2), where every factor fits
    // 64 bits for any box of 32-bit edges and the products fit 128.
    const std::uint64_t ww = std::uint64_t(w) * std::uint64_t(w), hh = std::uint64_t(h) * std::uint64_t(h);
    // Boxes whose w^2 h^2 fits 64 bits (every pupil) keep the plain products, which are faster.
    const bool narrow = hh <= std::numeric_limits<std::uint64_t>::max() / ww;
    for (std::int32_t py = a.Top; py < a.Bottom; ++py) {
        const std::uint64_t Y = std::uint64_t(std::llabs(2 * (std::int64_t(py) - box.Top) + 1 - h));
        const std::uint64_t rest = hh - Y * Y;
        const TWide reach = narrow ? TWide{0, ww * rest} : Product(ww, rest);
        for (std::int32_t px = a.Left; px < a.Right; ++px) {
            const std::uint64_t X = std::uint64_t(std::llabs(2 * (std::int64_t(px) - box.Left) + 1 - w));
            const TWide reached = narrow ? TWide{0, X * X * hh} : Product(X * X, hh);
            if (reached <= reach) FPixels[Index(px, py)] = c;
        }
    }
}
