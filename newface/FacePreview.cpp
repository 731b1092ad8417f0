/*
 * Makes the small pictures that stand for faces in a menu: a DPI gives the height, picture and
 * outline are scaled to it together, and the scaled outline becomes the alpha.
 */
#include "newface/FacePreview.h"

#include <algorithm>

#include "config/FaceOutline.h"
#include "outline/Scale.h"
#include "platform/Picture.h"

TBitmap FacePreview(const TBitmap& Picture, const TFaceGeometry& Geometry, std::int32_t Height) {
    // Adding half the divisor rounds to nearest: 100 x 75 at Height 32 gives (3200 + 37) / 75 =
    // 43.
    const std::int64_t wide =
        Picture.Height > 0 ? (std::int64_t(Picture.Width) * Height + Picture.Height / 2) / Picture.Height : 0;
    const auto width = static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, 1, MaxPictureSide));
    TScaledPicture scaled = Scale(Picture, FaceOutline(Geometry, Picture.Width, Picture.Height), width, Height);
    TBitmap preview = std::move(scaled.Picture);
    preview.Alpha.resize(preview.Pixels.size());
    for (std::int32_t y = 0; y < preview.Height; ++y)
        for (std::int32_t x = 0; x < preview.Width; ++x)
            preview.Alpha[std::size_t(y) * std::size_t(preview.Width) + std::size_t(x)] =
                scaled.Face.Contains(x, y) ? 255 : 0;
    return preview;
}

std::int32_t PreviewHeightForDpi(std::int32_t Dpi) {
    // 120 DPI gives 3888 / 96 = 40.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((std::int64_t(Dpi) * 32 + 48) / 96, 1, 32 * 16));
}
