// The tracer over any small set of face pixels: the outline keeps the window region's limits
// and its fill never holds a background pixel.
#include <cstddef>
#include <cstdint>

#include "outline/Trace.h"
#include "tests/fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int32_t w = data[0] % 64 + 1, h = data[1] % 64 + 1;
    TPixelMask face({0, 0, w, h});
    // One bit a pixel, row by row; past the input's end the pixels are background.
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::size_t bit = std::size_t(y) * std::size_t(w) + std::size_t(x), byte = 2 + bit / 8;
            face.Set(x, y, byte < size && (data[byte] >> (bit % 8)) & 1);
        }
    const TOutline outline = TraceOutline(face);
    fuzz::Check(outline.Polygons.size() <= std::size_t(MaxPolygons), "at most 4 polygons");
    for (const auto& p : outline.Polygons) fuzz::Check(p.size() <= std::size_t(MaxPoints), "at most 200 points");
    const TPixelMask fill = OutlineFill(outline, face.Bounds());
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            fuzz::Check(!fill.Contains(x, y) || face.Contains(x, y), "no background pixel inside the outline");
    fuzz::Check(face.Count() > 0 || outline.Polygons.empty(), "no outline for no face");
    return 0;
}
