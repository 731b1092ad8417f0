// Our JPEG reader on any bytes, reduced by a factor the input's length picks (2 to 9, each way
// the format's own scaling is chosen): it never crashes, never reads out of bounds, and either
// leaves the picture to the system's decoder or gives a picture within the limits, its pixels
// filling it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/JpegReader.h"
#include "platform/Picture.h"
#include "tests/fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto factor = std::int32_t(2 + size % 8);
    const auto b = ReadJpegReduced(bytes, factor);
    if (!b) return 0;
    fuzz::Check(b->Width > 0 && b->Height > 0, "a picture has pixels");
    fuzz::Check(
        b->Width <= (MaxPictureSide + factor - 1) / factor && b->Height <= (MaxPictureSide + factor - 1) / factor,
        "a picture is within the limits, reduced");
    fuzz::Check(b->Pixels.size() == std::size_t(b->Width) * std::size_t(b->Height), "the pixels fill the picture");
    fuzz::Check(b->Alpha.empty(), "a JPEG has no alpha");
    std::uint32_t bits = 0;
    for (std::uint32_t p : b->Pixels) bits |= p;
    fuzz::Check(bits <= 0xFFFFFF, "pixels are 0x00RRGGBB");
    return 0;
}
