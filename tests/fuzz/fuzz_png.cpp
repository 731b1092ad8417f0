// A big PNG as the program reads it, row by row (ReadPngReduced), from any bytes: nothing, or
// a picture of the size its header gives reduced by the factor, its pixels 0x00RRGGBB, with
// alpha or without. A small picture read whole and reduced afterwards gives the same pixels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Picture.h"
#include "platform/PngReader.h"
#include "tests/fuzz/Check.h"

namespace {

std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::int32_t factor = std::int32_t(1 + size % 8);
    const std::optional<TBitmap> read = ReadPngReduced(bytes, factor);
    if (!read) return 0;
    // A picture read starts with its signature and a whole header.
    fuzz::Check(size >= 33, "a picture has a header");
    const std::int32_t width = std::int32_t(Big32(bytes, 16)), height = std::int32_t(Big32(bytes, 20));
    fuzz::Check(width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide,
                "a picture is within the limits");
    fuzz::Check(read->Width == (width + factor - 1) / factor && read->Height == (height + factor - 1) / factor,
                "the picture is its header's size reduced");
    fuzz::Check(read->Pixels.size() == std::size_t(read->Width) * std::size_t(read->Height),
                "the pixels fill the picture");
    fuzz::Check(read->Alpha.empty() || read->Alpha.size() == read->Pixels.size(), "alpha, if any, fills it");
    std::uint32_t bits = 0;
    for (const std::uint32_t p : read->Pixels) bits |= p;
    fuzz::Check(bits <= 0xFFFFFF, "pixels are 0x00RRGGBB");
    if (factor == 1 || std::int64_t(width) * height > (1 << 16)) return 0;
    const std::optional<TBitmap> whole = ReadPngReduced(bytes, 1);
    fuzz::Check(whole.has_value() && whole->Width == width && whole->Height == height, "read whole, it reads too");
    const TBitmap expected = ReduceBitmap(*whole, factor);
    fuzz::Check(expected.Pixels == read->Pixels && expected.Alpha == read->Alpha,
                "read reduced, it is the whole picture reduced");
    return 0;
}
