#include "newface/FacePicture.h"

#include <algorithm>
#include <unordered_set>

#include "outline/FaceMask.h"
#include "outline/Scale.h"
#include "platform/Exception.h"

namespace {

TRect FaceBounds(const TPixelMask& face) {
    const TRect b = face.Bounds();
    TRect r{b.Right, b.Bottom, b.Left, b.Top};
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x)
            if (face.Contains(x, y))
                r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
    return r;
}

}  // namespace

TFacePicture PrepareFacePicture(const TBitmap& Picture, std::int32_t Tolerance, const std::string& FileName) {
    const TPixelMask full = FaceMask(Picture, Tolerance);
    const TRect bounds = FaceBounds(full);
    if (bounds.IsEmpty())
        throw Exception(FileName +
                        ": the whole picture is background, so there is no face to cut out.\n"
                        "Around the face there must be transparent pixels or one colour, "
                        "the colour most common along the picture's edge.");
    TBitmap cut;
    cut.Width = bounds.Width();
    cut.Height = bounds.Height();
    cut.Pixels.reserve(size_t(cut.Width) * size_t(cut.Height));
    TPixelMask cutFace({0, 0, cut.Width, cut.Height});
    for (std::int32_t y = bounds.Top; y < bounds.Bottom; ++y)
        for (std::int32_t x = bounds.Left; x < bounds.Right; ++x) {
            cut.Pixels.push_back(Picture.Pixel(x, y));
            cutFace.Set(x - bounds.Left, y - bounds.Top, full.Contains(x, y));
        }

    TScaledPicture scaled = ScaleToFit(cut, cutFace, MaxFaceSide);
    const TRect faceBounds = FaceBounds(scaled.Face);
    if (faceBounds.Width() < MinFaceSide || faceBounds.Height() < MinFaceSide)
        throw Exception(FileName + ": the face is only " + std::to_string(std::max(0, faceBounds.Width())) + " x " +
                        std::to_string(std::max(0, faceBounds.Height())) + " pixels; a face needs at least " +
                        std::to_string(MinFaceSide) + " x " + std::to_string(MinFaceSide) + ".");
    TFacePicture f;
    f.Enlarged = EnlargeFactor(scaled.Picture.Width, scaled.Picture.Height, SmallFaceSide, MaxFaceSide);
    if (f.Enlarged > 1) scaled = Enlarge(scaled.Picture, scaled.Face, f.Enlarged);
    f.Outline = TraceOutline(scaled.Face);
    if (f.Outline.Polygons.empty())
        throw Exception(FileName +
                        ": the edge of its face is too intricate for a window's outline.\n"
                        "A picture whose face has a plainer edge will do.");
    f.Fill = OutlineFill(f.Outline, scaled.Face.Bounds());
    f.Picture = std::move(scaled.Picture);
    f.Face = std::move(scaled.Face);
    return f;
}

TBitmap KeyedFacePicture(const TFacePicture& f) {
    std::unordered_set<std::uint32_t> used;
    for (std::int32_t y = 0; y < f.Picture.Height; ++y)
        for (std::int32_t x = 0; x < f.Picture.Width; ++x)
            if (f.Face.Contains(x, y)) used.insert(f.Picture.Pixel(x, y));
    // Magenta first, the key colour of the shipped faces; a face can't use all 2^24 colours.
    std::uint32_t key = 0xFF00FF;
    while (used.count(key)) key = (key + 0x010203) & 0xFFFFFF;
    TBitmap out = f.Picture;
    out.Alpha.clear();
    for (std::int32_t y = 0; y < out.Height; ++y)
        for (std::int32_t x = 0; x < out.Width; ++x)
            if (!f.Face.Contains(x, y)) out.Pixels[size_t(y) * size_t(out.Width) + size_t(x)] = key;
    return out;
}
