// DecodeBmp on any bytes: a picture whose pixels fill it exactly, or EInvalidGraphic naming
// the file; a decoded picture survives EncodeBmp24 and decodes to itself again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "tests/fuzz/Check.h"

namespace {
const std::string Name = "fuzz.bmp";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TBitmap bmp;
    try {
        bmp = DecodeBmp(data, size, Name);
    } catch (const EInvalidGraphic& e) {
        fuzz::Check(std::string(e.what()).rfind(Name + ": ", 0) == 0, "a refusal names the file");
        return 0;
    }
    fuzz::Check(bmp.Width >= 0 && bmp.Height >= 0, "a picture's size is not negative");
    fuzz::Check(bmp.Pixels.size() == std::size_t(bmp.Width) * std::size_t(bmp.Height), "the pixels fill the picture");
    for (const std::uint32_t p : bmp.Pixels) fuzz::Check(p <= 0xFFFFFF, "pixels are 0x00RRGGBB");
    // The round trip costs a copy of the picture; small ones show the same faults.
    if (bmp.Empty() || bmp.Pixels.size() > (std::size_t(1) << 20)) return 0;
    const std::vector<std::uint8_t> again = EncodeBmp24(bmp);
    const TBitmap back = DecodeBmp(again.data(), again.size(), Name);
    fuzz::Check(back.Width == bmp.Width && back.Height == bmp.Height && back.Pixels == bmp.Pixels,
                "a decoded picture encoded again decodes to itself");
    return 0;
}
