#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

namespace native {

// The picture given for the file, reduced row by row as the system's decoder is read.
TBitmap DecodePicture(std::vector<std::uint8_t>&&, const std::string& name, TPictureFormat, std::int32_t factor) {
    const auto& pictures = Headless::M().decodedPictures;
    const auto it = pictures.find(name);
    if (it == pictures.end())
        throw EInvalidGraphic(name + ": PNG and JPEG pictures are read by the Windows build only");
    const TBitmap& b = it->second;
    const bool alpha = !b.Alpha.empty();
    TPictureReducer reducer(b.Width, b.Height, factor, alpha);
    std::vector<std::uint32_t> row(std::size_t(b.Width));
    for (std::int32_t y = 0; y < b.Height; ++y) {
        for (std::int32_t x = 0; x < b.Width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(b.Width) + std::size_t(x);
            row[std::size_t(x)] = b.Pixels[i] | (alpha ? std::uint32_t(b.Alpha[i]) << 24 : 0xFF000000u);
        }
        reducer.AddRow(row.data());
    }
    return reducer.Take();
}

}  // namespace native
