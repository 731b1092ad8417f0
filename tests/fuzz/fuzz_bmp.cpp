// A face picture as the program reads it (LoadBitmapFile, with the limits of a face picture:
// 8192 on a side, a read cap) from any bytes: a picture whose pixels fill it exactly within
// those limits, or EInvalidGraphic naming the file; a decoded picture survives EncodeBmp24 and
// decodes to itself again. Pictures past the limits are refused from their header, at once.
// Read reduced, row by row, the same bytes are refused in the same words, or give the whole
// picture's reduction.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"
#include "tests/fuzz/Check.h"

namespace {

// One folder for the whole run; each input is written to the same file.
const std::string& Name() {
    static Headless::TTempFolder folder;
    static const std::string name = folder.Path() + "/fuzz.bmp";
    return name;
}

// Every bit set in any pixel. Uninstrumented: checked and traced, a scan of the 67 million
// pixels of an 8192 x 8192 picture takes longer than a second by itself.
__attribute__((no_sanitize("address", "undefined", "coverage"))) std::uint32_t AllBits(
    const std::vector<std::uint32_t>& pixels) {
    std::uint32_t bits = 0;
    const std::uint32_t* p = pixels.data();
    for (std::size_t i = 0, n = pixels.size(); i < n; ++i) bits |= p[i];
    return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& name = Name();
    std::FILE* f = std::fopen(name.c_str(), "wb");
    fuzz::Check(f && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "the input is written");
    TBitmap bmp;
    try {
        bmp = LoadBitmapFile(name);
    } catch (const EInvalidGraphic& e) {
        fuzz::Check(std::string(e.what()).find(name) != std::string::npos, "a refusal names the file");
        std::string reduced;
        try {
            LoadBitmapFile(name, 1);
        } catch (const EInvalidGraphic& r) {
            reduced = r.what();
        }
        fuzz::Check(reduced == e.what(), "the reduced read refuses in the same words");
        return 0;
    }
    fuzz::Check(bmp.Width > 0 && bmp.Height > 0, "a picture has pixels");
    fuzz::Check(bmp.Width <= MaxPictureSide && bmp.Height <= MaxPictureSide, "a picture is within the limits");
    fuzz::Check(bmp.Pixels.size() == std::size_t(bmp.Width) * std::size_t(bmp.Height), "the pixels fill the picture");
    fuzz::Check(AllBits(bmp.Pixels) <= 0xFFFFFF, "pixels are 0x00RRGGBB");
    // The round trip costs a copy of the picture; small ones show the same faults.
    if (bmp.Pixels.size() > (std::size_t(1) << 20)) return 0;
    const std::vector<std::uint8_t> again = EncodeBmp24(bmp);
    const TBitmap back = DecodeBmp(again.data(), again.size(), name);
    fuzz::Check(back.Width == bmp.Width && back.Height == bmp.Height && back.Pixels == bmp.Pixels,
                "a decoded picture encoded again decodes to itself");
    const std::int32_t atLeast = std::max(1, std::max(bmp.Width, bmp.Height) / std::int32_t(2 + size % 5));
    TPictureReducer whole(bmp.Width, bmp.Height, ReductionFactor(bmp.Width, bmp.Height, atLeast), false);
    for (std::int32_t y = 0; y < bmp.Height; ++y) whole.AddRow(&bmp.Pixels[std::size_t(y) * std::size_t(bmp.Width)]);
    const TBitmap expected = whole.Take(), reduced = LoadBitmapFile(name, atLeast);
    fuzz::Check(
        reduced.Width == expected.Width && reduced.Height == expected.Height && reduced.Pixels == expected.Pixels,
        "the reduced read gives the whole picture reduced");
    return 0;
}
