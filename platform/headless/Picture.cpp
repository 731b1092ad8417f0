#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

namespace native {

TBitmap DecodePicture(const std::vector<std::uint8_t>&, const std::string& name) {
    const auto& pictures = Headless::M().decodedPictures;
    const auto it = pictures.find(name);
    if (it == pictures.end())
        throw EInvalidGraphic(name + ": PNG and JPEG pictures are read by the Windows build only");
    return it->second;
}

}  // namespace native
