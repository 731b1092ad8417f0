#include "platform/Surface.h"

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
    const TRect a = TRect{x, y, x + bmp.Width, y + bmp.Height}.Intersect(clip).Intersect(Bounds());
    const std::uint32_t key = bmp.Pixel(0, bmp.Height - 1);
    for (std::int32_t py = a.Top; py < a.Bottom; ++py) {
        const std::uint32_t* src = bmp.Pixels.data() + size_t(py - y) * size_t(bmp.Width);
        std::uint32_t* dst = FPixels.data() + Index(0, py);
        for (std::int32_t px = a.Left; px < a.Right; ++px) {
            const std::uint32_t c = src[px - x];
            if (!transparent || c != key) dst[px] = c;
        }
    }
}

void TSurface::FillEllipse(const TRect& box, TColor c, const TRect& clip) {
    const std::int64_t w = box.Width(), h = box.Height();
    if (w <= 0 || h <= 0) return;
    const TRect a = box.Intersect(clip).Intersect(Bounds());
    // A pixel belongs to the ellipse when its centre does; doubled coordinates keep it exact.
    for (std::int32_t py = a.Top; py < a.Bottom; ++py) {
        const std::int64_t Y = 2 * std::int64_t(py - box.Top) + 1 - h;
        for (std::int32_t px = a.Left; px < a.Right; ++px) {
            const std::int64_t X = 2 * std::int64_t(px - box.Left) + 1 - w;
            if (X * X * h * h + Y * Y * w * w <= w * w * h * h) FPixels[Index(px, py)] = c;
        }
    }
}
