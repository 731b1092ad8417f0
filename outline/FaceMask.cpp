/*
 * Separates a picture's face from its background and returns the face as a mask over the whole
 * picture. Both mask functions check the picture first, since the later indexing relies on
 * matching array sizes, and both let alpha decide before colour. FaceMask otherwise finds the
 * border's commonest colour, marks the pixels near it and floods inwards from the border, taking
 * out what it reaches. KeyColourMask does no flood and compares each pixel with a single colour.
 */
#include "outline/FaceMask.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Exception.h"

namespace {

bool Near(std::uint32_t a, std::uint32_t b, std::int32_t tolerance) {
    for (int shift : {16, 8, 0}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

// Alpha may be missing altogether, but if present it needs one value per pixel. Negative sides are
// tested before the area counts, as their conversion to an unsigned size would make it
// meaningless.
void CheckPicture(const TBitmap& picture, std::int32_t tolerance) {
    const std::size_t area = std::size_t(picture.Width) * std::size_t(picture.Height);
    if (picture.Width < 0 || picture.Height < 0 || picture.Pixels.size() != area)
        throw Exception("FaceMask: a " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) +
                        " picture with " + std::to_string(picture.Pixels.size()) + " pixels");
    if (!picture.Alpha.empty() && picture.Alpha.size() != area)
        throw Exception("FaceMask: " + std::to_string(picture.Alpha.size()) + " alpha values for " +
                        std::to_string(area) + " pixels");
    if (tolerance < 0) throw Exception("FaceMask: negative colour tolerance " + std::to_string(tolerance));
    if (tolerance > MaxTolerance)
        throw Exception("FaceMask: colour tolerance " + std::to_string(tolerance) + " is past " +
                        std::to_string(MaxTolerance));
}

// Visits each border pixel exactly once, which the colour count depends on. The rows take the
// corners, so the columns start at 1 and stop before the last row; a 3 x 3 picture gives 6 + 2 = 8
// calls. The tests on h and w keep a single row or column from being visited twice.
template <typename F>
void ForEachBorderPixel(const TBitmap& picture, F f) {
    const std::int32_t w = picture.Width, h = picture.Height;
    for (std::int32_t x = 0; x < w; ++x) {
        f(x, 0);
        if (h > 1) f(x, h - 1);
    }
    for (std::int32_t y = 1; y + 1 < h; ++y) {
        f(0, y);
        if (w > 1) f(w - 1, y);
    }
}

// The border's most common colour; a tie goes to the bottom-left pixel's, then to the lower value.
std::uint32_t BorderColour(const TBitmap& picture) {
    std::unordered_map<std::uint32_t, std::size_t> counts;
    ForEachBorderPixel(picture, [&](std::int32_t x, std::int32_t y) { ++counts[picture.Pixel(x, y)]; });
    const std::uint32_t corner = picture.Pixel(0, picture.Height - 1);
    std::uint32_t best = corner;
    // The map's order is unspecified, so the tie rule has to give the same answer in any order.
    // The corner's colour starts as best and gives way only to a higher count. With counts of 3
    // for the corner and 5 for two others, the lower of those two wins. Looking up counts[best]
    // adds no entry during the loop, because the corner is itself a border pixel and already
    // counted.
    for (const auto& [colour, n] : counts) {
        const std::size_t b = counts[best];
        if (n > b || (n == b && best != corner && colour < best)) best = colour;
    }
    return best;
}

}  // namespace

bool HasTransparency(const TBitmap& picture) {
    return std::any_of(picture.Alpha.begin(), picture.Alpha.end(), [](std::uint8_t a) { return a < 128; });
}

TPixelMask FaceMask(const TBitmap& picture, std::int32_t Tolerance) {
    CheckPicture(picture, Tolerance);
    if (picture.Empty()) return TPixelMask();
    const std::int32_t w = picture.Width, h = picture.Height;
    TPixelMask face({0, 0, w, h});
    // Once transparency is found, colours and Tolerance play no part, and enclosed clear areas
    // become background too.
    if (HasTransparency(picture)) {
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                face.Set(x, y, picture.Alpha[std::size_t(y) * std::size_t(w) + x] >= 128);
        return face;
    }
    // Everything starts as face, so near-key pixels that the flood never reaches keep that state.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) face.Set(x, y, true);
    const std::uint32_t key = BorderColour(picture);
    // Which pixels are near the key, found in one pass; those the flood reaches are taken out.
    std::vector<std::uint8_t> open(picture.Pixels.size());
    for (std::size_t i = 0; i < open.size(); ++i) open[i] = Near(picture.Pixels[i], key, Tolerance);
    // The range test comes first, so callers may ask about neighbours beyond the picture's edge.
    const auto ground = [&](std::int32_t x, std::int32_t y) {
        return x >= 0 && y >= 0 && x < w && y < h && open[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    };
    // Row by row: the stack holds a seed per run, not per pixel, so a large picture stays cheap.
    std::vector<TPoint> seeds;
    ForEachBorderPixel(picture, [&](std::int32_t x, std::int32_t y) {
        if (ground(x, y)) seeds.push_back({x, y});
    });
    while (!seeds.empty()) {
        const TPoint p = seeds.back();
        seeds.pop_back();
        // Neighbouring border pixels are often in one run, so many seeds are already used up when
        // popped.
        if (!ground(p.x, p.y)) continue;
        std::int32_t left = p.x, right = p.x + 1;
        while (ground(left - 1, p.y)) --left;
        while (ground(right, p.y)) ++right;
        // Clearing open marks the pixel as visited; without it the same runs would be seeded again
        // without end.
        for (std::int32_t x = left; x < right; ++x) {
            face.Set(x, p.y, false);
            open[std::size_t(p.y) * std::size_t(w) + std::size_t(x)] = 0;
        }
        for (const std::int32_t y : {p.y - 1, p.y + 1})
            for (std::int32_t x = left; x < right; ++x)
                if (ground(x, y) && (x == left || !ground(x - 1, y))) seeds.push_back({x, y});
    }
    return face;
}

TPixelMask KeyColourMask(const TBitmap& picture) {
    // No tolerance is used here, so 0 is passed just to have the picture's sizes checked.
    CheckPicture(picture, 0);
    if (picture.Empty()) return TPixelMask();
    TPixelMask face({0, 0, picture.Width, picture.Height});
    // Any alpha channel decides here, even one opaque everywhere, which makes the whole picture
    // face; FaceMask would go on to the colours in that case.
    if (!picture.Alpha.empty()) {
        for (std::int32_t y = 0; y < picture.Height; ++y)
            for (std::int32_t x = 0; x < picture.Width; ++x)
                face.Set(x, y, picture.Alpha[std::size_t(y) * std::size_t(picture.Width) + std::size_t(x)] >= 128);
        return face;
    }
    const std::uint32_t key = picture.Pixel(0, picture.Height - 1);
    // Key-coloured pixels are background wherever they lie, including patches inside the face.
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x) face.Set(x, y, picture.Pixel(x, y) != key);
    return face;
}
