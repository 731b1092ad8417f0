#include "outline/FaceMask.h"

#include <cstdlib>
#include <string>

#include "platform/Exception.h"

namespace {

bool Near(std::uint32_t a, std::uint32_t b, std::int32_t tolerance) {
    for (int shift : {16, 8, 0}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (std::abs(d) > tolerance) return false;
    }
    return true;
}

void CheckPicture(const TBitmap& picture, std::int32_t tolerance) {
    const std::size_t area = std::size_t(picture.Width) * std::size_t(picture.Height);
    if (picture.Width < 0 || picture.Height < 0 || picture.Pixels.size() != area)
        throw Exception("FaceMask: a " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) +
                        " picture with " + std::to_string(picture.Pixels.size()) + " pixels");
    if (!picture.Alpha.empty() && picture.Alpha.size() != area)
        throw Exception("FaceMask: " + std::to_string(picture.Alpha.size()) + " alpha values for " +
                        std::to_string(area) + " pixels");
    if (tolerance < 0) throw Exception("FaceMask: negative colour tolerance " + std::to_string(tolerance));
}

}  // namespace

TPixelMask FaceMask(const TBitmap& picture, std::int32_t Tolerance) {
    CheckPicture(picture, Tolerance);
    if (picture.Empty()) return TPixelMask();
    TPixelMask face({0, 0, picture.Width, picture.Height});
    const std::uint32_t key = picture.Pixel(0, picture.Height - 1);
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(picture.Width) + std::size_t(x);
            face.Set(x, y, picture.Alpha.empty() ? !Near(picture.Pixels[i], key, Tolerance) : picture.Alpha[i] >= 128);
        }
    return face;
}
