/*
 * Decides which pixels belong to a cut-out, by sampling a geometric shape at pixel centres, by
 * growing a region of like pixels from a point, or by filling what a face encloses. The last two
 * share one flood, which takes a rectangle, starting points and a test for the pixels it may
 * enter. FillEnclosed uses it in reverse: it floods the background from the border and keeps
 * whatever was not reached. No state lasts between calls.
 */
#include "outline/CutOut.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Only the three low bytes are compared, and a difference equal to the tolerance still passes.
bool Near(std::uint32_t a, std::uint32_t b, std::int32_t tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The 4-connected pixels from the seeds on for which `in` holds, row by row.
template <typename F>
TPixelMask Flood(const TRect& bounds, std::vector<TPoint> seeds, F in) {
    // The result doubles as the record of visited pixels, which is what makes the loop end.
    TPixelMask done(bounds);
    const auto open = [&](std::int32_t x, std::int32_t y) {
        return bounds.Contains(x, y) && !done.Contains(x, y) && in(x, y);
    };
    while (!seeds.empty()) {
        const TPoint p = seeds.back();
        seeds.pop_back();
        // A seed can be outside, fail the test, or have been filled by another run since it was
        // pushed.
        if (!open(p.x, p.y)) continue;
        std::int32_t left = p.x, right = p.x + 1;
        while (open(left - 1, p.y)) --left;
        while (open(right, p.y)) ++right;
        for (std::int32_t x = left; x < right; ++x) done.Set(x, p.y, true);
        // One seed per open stretch is enough, as it widens both ways when popped: under a run
        // over x 2 to 5 with 2, 3 and 5 open, only 2 and 5 are pushed.
        for (const std::int32_t y : {p.y - 1, p.y + 1})
            for (std::int32_t x = left; x < right; ++x)
                if (open(x, y) && (x == left || !open(x - 1, y))) seeds.push_back({x, y});
    }
    return done;
}

}  // namespace

TPixelMask ShapeMask(TCutOut Shape, std::int32_t Width, std::int32_t Height) {
    TPixelMask m({0, 0, Width, Height});
    const double rx = Width / 2.0, ry = Height / 2.0;
    // Whole: corners rounded by an eighth of the shorter side.
    const double r = Shape == TCutOut::Whole ? std::min(Width, Height) / 8.0 : 0.0;
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            // Background matches neither branch below, so its mask is the full rectangle.
            bool in = true;
            if (Shape == TCutOut::Oval) {
                const double dx = (cx - rx) / rx, dy = (cy - ry) / ry;
                in = dx * dx + dy * dy <= 1.0;
            } else if (Shape == TCutOut::Whole && r > 0) {
                // Both distances are above zero only in a corner square, so straight edges stay
                // in. At 16 x 16, r is 2: pixel (0, 0) gives 1.5 and 1.5, and 4.5 > 4 leaves it
                // out, while (1, 0) gives 2.5 and stays.
                const double qx = std::max({r - cx, cx - (Width - r), 0.0}),
                             qy = std::max({r - cy, cy - (Height - r), 0.0});
                in = qx * qx + qy * qy <= r * r;
            }
            m.Set(x, y, in);
        }
    return m;
}

TPixelMask LikeRegion(const TBitmap& Picture, TPoint At, std::int32_t Tolerance) {
    const TRect bounds{0, 0, Picture.Width, Picture.Height};
    if (!bounds.Contains(At.x, At.y)) return TPixelMask(bounds);
    const auto clear = [&](std::int32_t x, std::int32_t y) {
        return !Picture.Alpha.empty() &&
               Picture.Alpha[std::size_t(y) * std::size_t(Picture.Width) + std::size_t(x)] < 128;
    };
    const bool transparent = clear(At.x, At.y) && std::any_of(Picture.Alpha.begin(), Picture.Alpha.end(),
                                                              [](std::uint8_t a) { return a < 128; });
    const std::uint32_t colour = Picture.Pixel(At.x, At.y);
    // Each pixel is compared with the starting colour, not with its neighbour, so a gradual shade
    // can't carry the region further and further from it.
    return Flood(bounds, {At}, [&](std::int32_t x, std::int32_t y) {
        if (transparent) return clear(x, y);
        return !clear(x, y) && Near(Picture.Pixel(x, y), colour, Tolerance);
    });
}

TPixelMask FillEnclosed(const TPixelMask& Face) {
    const TRect& b = Face.Bounds();
    std::vector<TPoint> border;
    // Corners are listed more than once, which costs nothing: the flood skips seeds already done.
    for (std::int32_t x = b.Left; x < b.Right; ++x) border.insert(border.end(), {{x, b.Top}, {x, b.Bottom - 1}});
    for (std::int32_t y = b.Top; y < b.Bottom; ++y) border.insert(border.end(), {{b.Left, y}, {b.Right - 1, y}});
    const TPixelMask outside = Flood(b, border, [&](std::int32_t x, std::int32_t y) { return !Face.Contains(x, y); });
    TPixelMask filled(b);
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x) filled.Set(x, y, !outside.Contains(x, y));
    return filled;
}
