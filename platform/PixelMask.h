#pragma once
#include <cstdint>
#include <vector>

#include "platform/Types.h"

// A set of pixels: how the headless backend keeps a window region, and how the tools
// compare an outline with its picture.
class TPixelMask {
public:
    TPixelMask() = default;
    explicit TPixelMask(const TRect& bounds);
    const TRect& Bounds() const { return FBounds; }
    bool Contains(std::int32_t x, std::int32_t y) const { return FBounds.Contains(x, y) && FBits[Index(x, y)] != 0; }
    void Set(std::int32_t x, std::int32_t y, bool v) { FBits[Index(x, y)] = v ? 1 : 0; }
    std::size_t Count() const;
    static TPixelMask Xor(const TPixelMask& a, const TPixelMask& b);

private:
    friend TPixelMask FillPolygon(const TPoint* points, int count, const TRect& Clip);
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return std::size_t(y - FBounds.Top) * std::size_t(FBounds.Width()) + std::size_t(x - FBounds.Left);
    }
    TRect FBounds;
    std::vector<std::uint8_t> FBits;
};

// The closed polygon filled by the nonzero winding rule; a pixel is inside when its top-left
// corner is, edges on the left and top counting as inside: the system's own rule for regions.
// Only the pixels within Clip are kept (by default 0..8191 on either axis: no window is larger).
TPixelMask FillPolygon(const TPoint* points, int count, const TRect& Clip = {0, 0, 8192, 8192});
