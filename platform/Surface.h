#pragma once
#include <cstdint>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Types.h"

// A form's back buffer: 0x00RRGGBB pixels, top row first.
class TSurface {
public:
    void Resize(std::int32_t w, std::int32_t h);
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    TColor Pixel(std::int32_t x, std::int32_t y) const { return FPixels[Index(x, y)]; }
    const std::uint32_t* Row(std::int32_t y) const { return FPixels.data() + Index(0, y); }
    TRect Bounds() const { return {0, 0, FWidth, FHeight}; }
    void SetPixel(std::int32_t x, std::int32_t y, TColor c) { FPixels[Index(x, y)] = c; }

    void FillRect(const TRect& r, TColor c);
    // Draws bmp with its top-left at (x, y), clipped; with transparent set, leaves out
    // exactly the colour of the bitmap's bottom-left pixel.
    void Draw(const TBitmap& bmp, std::int32_t x, std::int32_t y, const TRect& clip, bool transparent);
    // A filled ellipse inside box, the outline in the same colour.
    void FillEllipse(const TRect& box, TColor c, const TRect& clip);

private:
    size_t Index(std::int32_t x, std::int32_t y) const { return size_t(y) * size_t(FWidth) + size_t(x); }
    std::int32_t FWidth = 0, FHeight = 0;
    std::vector<std::uint32_t> FPixels;
};
