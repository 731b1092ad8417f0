#include "platform/Picture.h"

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
    return ReduceBitmap(it->second, factor);
}

}  // namespace native
