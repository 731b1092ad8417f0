#include "newface/FacePreview.h"

#include <algorithm>

#include "outline/Scale.h"
#include "platform/Picture.h"
#include "platform/PixelMask.h"

namespace {

// The window region's pixels: polygon 0, or the whole picture when the face gave none, then
// each further polygon combined by XOR.
TPixelMask OutlineOf(const TFaceGeometry& g, std::int32_t w, std::int32_t h) {
    const TRect bounds{0, 0, w, h};
    auto polygon = [&](int r) {
        return FillPolygon(g.RegionPoints[r], std::min(g.RegionPointCount[r], MaxRegionPoints), bounds);
    };
    const TPoint all[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    TPixelMask fill = g.NumRegs >= 1 && g.RegionPointCount[0] >= 3 ? polygon(0) : FillPolygon(all, 4, bounds);
    for (int r = 1; r < std::min(g.NumRegs, MaxRegions); ++r)
        if (g.RegionPointCount[r] >= 3) fill = TPixelMask::Xor(fill, polygon(r));
    return fill;
}

}  // namespace

TBitmap FacePreview(const TBitmap& Picture, const TFaceGeometry& Geometry, std::int32_t Height) {
    const std::int64_t wide =
        Picture.Height > 0 ? (std::int64_t(Picture.Width) * Height + Picture.Height / 2) / Picture.Height : 0;
    const auto width = static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, 1, MaxPictureSide));
    TScaledPicture scaled = Scale(Picture, OutlineOf(Geometry, Picture.Width, Picture.Height), width, Height);
    TBitmap preview = std::move(scaled.Picture);
    preview.Alpha.resize(preview.Pixels.size());
    for (std::int32_t y = 0; y < preview.Height; ++y)
        for (std::int32_t x = 0; x < preview.Width; ++x)
            preview.Alpha[std::size_t(y) * std::size_t(preview.Width) + std::size_t(x)] =
                scaled.Face.Contains(x, y) ? 255 : 0;
    return preview;
}
