#pragma once
// The detailed cartoon the outline tests and benchmarks share: an 832 x 664 body with 60 thin
// spikes, opaque on a transparent ground, in smooth colours that hardly ever repeat.
#include <cstdint>
#include <vector>

#include "platform/Bmp.h"
#include "platform/PixelMask.h"

// Only sums and products: the same picture wherever it is built.
inline TBitmap DetailedPicture() {
    constexpr std::int32_t W = 832, H = 664, Corners = 120;
    // A turn by 2 pi / Corners.
    constexpr double C = 0.99862953475457387, S = 0.052335956242943835;
    std::vector<TPoint> star;
    double c = 1, s = 0;
    for (int i = 0; i < Corners; ++i) {
        const double r = i % 2 == 0 ? 300 : 190;
        star.push_back({std::int32_t(416 + r * c * 1.2), std::int32_t(332 + r * s * 0.95)});
        const double next = c * C - s * S;
        s = s * C + c * S;
        c = next;
    }
    const TPixelMask body = FillPolygon(star.data(), int(star.size()), {0, 0, W, H});
    TBitmap b;
    b.Width = W;
    b.Height = H;
    b.Pixels.resize(std::size_t(W) * H);
    b.Alpha.resize(b.Pixels.size());
    std::uint32_t noise = 7;
    for (std::int32_t y = 0; y < H; ++y)
        for (std::int32_t x = 0; x < W; ++x) {
            noise = noise * 1664525u + 1013904223u;
            // A triangle wave across the picture, a channel's own way, with a little noise.
            const auto wave = [&](std::int32_t fx, std::int32_t fy, std::int32_t phase) {
                const std::int32_t v = ((x * fx + y * fy) / 8 + phase) & 511;
                return std::uint32_t(30 + (v < 256 ? v : 511 - v) * 3 / 4 + (noise >> 27));
            };
            const std::size_t i = std::size_t(y) * W + std::size_t(x);
            b.Pixels[i] = wave(21, 13, 0) << 16 | wave(-17, 29, 170) << 8 | wave(11, -23, 340);
            b.Alpha[i] = body.Contains(x, y) ? 255 : 0;
        }
    return b;
}
