/*
 * Makes a face from a picture: finds the face pixels, crops to them, scales the result and gives
 * it a window outline. PrepareFacePicture runs these steps in that order, and each relies on the
 * size and mask left by the one before. The other entry points choose the first cut, map a
 * prepared pixel back to the picture and colour the background for display. The outline cache
 * belongs to the caller and is all that lasts from one call to the next.
 */
#include "newface/FacePicture.h"

#include <algorithm>
#include <unordered_set>

#include "outline/Scale.h"
#include "platform/Exception.h"

namespace {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::size_t CachedOutlines = 8;

TRect FaceBounds(const TPixelMask& face) {
    const TRect b = face.Bounds();
    // Starts inside out, so the first face pixel sets all four sides. Without a face pixel it is
    // returned like this, with a width and height that are not positive.
    TRect r{b.Right, b.Bottom, b.Left, b.Top};
    for (std::int32_t y = b.Top; y < b.Bottom; ++y) {
        std::int32_t first = b.Left, last = b.Right - 1;
        while (first < b.Right && !face.Contains(first, y)) ++first;
        // Leaving a row without face here also guarantees that the scan from the right stops, at
        // first if not sooner.
        if (first == b.Right) continue;
        while (!face.Contains(last, y)) --last;
        // Right and Bottom are exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
        r = {std::min(r.Left, first), std::min(r.Top, y), std::max(r.Right, last + 1), std::max(r.Bottom, y + 1)};
    }
    return r;
}

std::size_t CountOf(const TPixelMask& m) {
    std::size_t n = 0;
    const TRect& b = m.Bounds();
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x) n += m.Contains(x, y);
    return n;
}

bool SameMask(const TPixelMask& a, const TPixelMask& b) {
    const TRect& r = a.Bounds();
    // Masks with different bounds count as different, whatever pixels they hold.
    if (r != b.Bounds()) return false;
    for (std::int32_t y = r.Top; y < r.Bottom; ++y)
        for (std::int32_t x = r.Left; x < r.Right; ++x)
            if (a.Contains(x, y) != b.Contains(x, y)) return false;
    return true;
}

bool Opaque(const TBitmap& picture, std::int32_t x, std::int32_t y) {
    // A picture without alpha is opaque throughout; otherwise the upper half of the alpha range,
    // from 128, counts as opaque.
    return picture.Alpha.empty() || picture.Alpha[std::size_t(y) * std::size_t(picture.Width) + std::size_t(x)] >= 128;
}

// The background cut: its face, and the pixels that become face without a colour of their own.
struct TCut {
    TPixelMask Face, Painted;
    bool LineArt = false;
};

TCut BackgroundCut(const TBitmap& picture, const TCutOutChoice& choice) {
    TCut cut{FaceMask(picture, choice.Tolerance), TPixelMask({0, 0, picture.Width, picture.Height})};
    const bool transparency = HasTransparency(picture);
    if (transparency) {
        // Line art: its lines cover under half of what they enclose, which is face too.
        TPixelMask filled = FillEnclosed(cut.Face);
        // 300 line pixels that enclose 1000 in all make line art, as 600 is less than 1000; 500
        // pixels would not.
        if (2 * CountOf(cut.Face) < CountOf(filled)) {
            cut.LineArt = true;
            cut.Face = std::move(filled);
        }
    }
    for (const TPoint& at : choice.Toggles) {
        // A click outside the picture is ignored.
        if (!cut.Face.Bounds().Contains(at.x, at.y)) continue;
        // The clicked pixel alone decides for its whole region, even where the region is part face
        // and part background. It is read from the mask as earlier clicks left it, so the order of
        // the clicks matters.
        const bool face = !cut.Face.Contains(at.x, at.y);
        const TPixelMask region = LikeRegion(picture, at, choice.Tolerance);
        const TRect& b = region.Bounds();
        for (std::int32_t y = b.Top; y < b.Bottom; ++y)
            for (std::int32_t x = b.Left; x < b.Right; ++x)
                if (region.Contains(x, y)) cut.Face.Set(x, y, face);
    }
    // Only a clear pixel can be painted.
    if (!transparency) return cut;
    // This follows the clicks, so a clear pixel clicked into the face is painted and one clicked
    // away is not.
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x)
            cut.Painted.Set(x, y, cut.Face.Contains(x, y) && !Opaque(picture, x, y));
    return cut;
}

}  // namespace

TCutOutStart StartingCutOut(const TBitmap& Picture) {
    // A picture with transparency already marks its background, so it keeps the background cut.
    if (Picture.Empty() || HasTransparency(Picture)) return {};
    const std::size_t area = std::size_t(Picture.Width) * std::size_t(Picture.Height);
    const std::size_t face = CountOf(FaceMask(Picture, DefaultTolerance));
    // Whole-number forms of over 95 percent and under 10 percent. Of 10000 pixels, 9501 face
    // pixels or more give the first oval and 999 or fewer the second.
    if (face * 20 > area * 19) return {TCutOut::Oval, NoBackgroundOval};
    if (face * 10 < area) return {TCutOut::Oval, TooLittleOval};
    return {};
}

TFacePicture PrepareFacePicture(const TBitmap& Picture, const TCutOutChoice& Choice, const std::string& FileName,
                                TOutlineCache* Cache) {
    TFacePicture f;
    TCut full;
    TRect bounds;
    if (Choice.Shape == TCutOut::Background) {
        full = BackgroundCut(Picture, Choice);
        f.LineArt = full.LineArt;
        bounds = FaceBounds(full.Face);
    } else {
        // The shape goes over the opaque part; what is clear inside it is painted white.
        bounds = {0, 0, Picture.Width, Picture.Height};
        if (HasTransparency(Picture)) {
            full.Painted = TPixelMask(bounds);
            for (std::int32_t y = 0; y < Picture.Height; ++y)
                for (std::int32_t x = 0; x < Picture.Width; ++x) full.Painted.Set(x, y, !Opaque(Picture, x, y));
            bounds = FaceBounds(FaceMask(Picture, 0));
        }
    }
    // The sizes and row copies below need bounds with at least one pixel each way.
    if (bounds.IsEmpty())
        throw Exception(FileName +
                        ": the whole picture is background, so there is no face to cut out.\n"
                        "Around the face there must be transparent pixels or one colour, "
                        "the colour most common along the picture's edge.");
    const bool shape = Choice.Shape != TCutOut::Background;
    const bool painted = !full.Painted.Bounds().IsEmpty();
    // The whole picture with nothing painted on it is scaled as it is, not copied first.
    const bool asItIs = !painted && bounds == TRect{0, 0, Picture.Width, Picture.Height};
    // The copy gets no alpha; from here on cutFace tells face from background.
    TBitmap cut;
    TPixelMask cutFace({0, 0, bounds.Width(), bounds.Height()});
    if (asItIs && !shape) cutFace = full.Face;
    if (!asItIs) {
        cut.Width = bounds.Width();
        cut.Height = bounds.Height();
        cut.Pixels.reserve(size_t(cut.Width) * size_t(cut.Height));
    }
    for (std::int32_t y = bounds.Top; y < bounds.Bottom; ++y) {
        if (asItIs) {
            if (shape)
                for (std::int32_t x = bounds.Left; x < bounds.Right; ++x) cutFace.Set(x, y, true);
            continue;
        }
        const auto row = Picture.Pixels.begin() + std::ptrdiff_t(y) * Picture.Width;
        cut.Pixels.insert(cut.Pixels.end(), row + bounds.Left, row + bounds.Right);
        for (std::int32_t x = bounds.Left; x < bounds.Right; ++x) {
            // The row has just been appended, so the pixel is there to overwrite. With bounds
            // starting at (10, 20), picture pixel (12, 21) is column 2 of row 1 in the cut.
            if (painted && full.Painted.Contains(x, y))
                cut.Pixels[std::size_t(y - bounds.Top) * std::size_t(cut.Width) + std::size_t(x - bounds.Left)] = White;
            cutFace.Set(x - bounds.Left, y - bounds.Top, shape || full.Face.Contains(x, y));
        }
    }

    TScaledPicture scaled = ScaleToFit(asItIs ? Picture : cut, cutFace, MaxFaceSide);
    // The shape is made at the final scale instead of being scaled with the picture. Until here
    // the mask of a shaped cut was all face.
    if (shape) scaled.Face = ShapeMask(Choice.Shape, scaled.Picture.Width, scaled.Picture.Height);
    // Measured before any enlarging, so a face 12 pixels wide is refused, not blown up until it
    // passes.
    const TRect faceBounds = FaceBounds(scaled.Face);
    if (faceBounds.Width() < MinFaceSide || faceBounds.Height() < MinFaceSide)
        throw Exception(FileName + ": the face is only " + std::to_string(std::max(0, faceBounds.Width())) + " x " +
                        std::to_string(std::max(0, faceBounds.Height())) + " pixels; a face needs at least " +
                        std::to_string(MinFaceSide) + " x " + std::to_string(MinFaceSide) + ".");
    f.Source = bounds;
    f.Enlarged = EnlargeFactor(scaled.Picture.Width, scaled.Picture.Height, SmallFaceSide, MaxFaceSide);
    // Picture and mask grow together. This has to come before the cache search, since the enlarged
    // mask is the one that is traced and stored.
    if (f.Enlarged > 1) scaled = Enlarge(scaled.Picture, scaled.Face, f.Enlarged);
    TOutlineCache::TEntry* known = nullptr;
    if (Cache)
        for (TOutlineCache::TEntry& e : Cache->Entries)
            if (SameMask(e.Face, scaled.Face)) {
                // The pointer stays valid because Entries is changed only when no entry was found.
                // A hit does not move the entry, so the order is that of tracing, not of last use.
                known = &e;
                break;
            }
    if (known) {
        f.Outline = known->Outline;
        f.Fill = known->Fill;
        f.KeptPercent = known->KeptPercent;
    } else {
        f.Outline = TraceOutline(scaled.Face);
        // Thrown before the cache is touched, so a failed trace leaves no entry behind.
        if (f.Outline.Polygons.empty())
            throw Exception(FileName +
                            ": the edge of its face is too intricate for a window's outline.\n"
                            "A picture whose face has a plainer edge will do.");
        f.Fill = OutlineFill(f.Outline, scaled.Face.Bounds());
        const std::size_t face = CountOf(scaled.Face);
        // An outline that lets through 2990 of 3000 face pixels gives 99.
        f.KeptPercent = face ? std::int32_t(CountOf(f.Fill) * 100 / face) : 100;
        if (Cache) {
            // The new entry goes in front, so the one dropped at the back is the oldest; a ninth
            // entry pushes out the first.
            Cache->Entries.insert(Cache->Entries.begin(), {scaled.Face, f.Outline, f.Fill, f.KeptPercent});
            if (Cache->Entries.size() > CachedOutlines) Cache->Entries.pop_back();
        }
    }
    // Moved only now, because the cache entry above copies the mask.
    f.Picture = std::move(scaled.Picture);
    f.Face = std::move(scaled.Face);
    return f;
}

TPoint SourcePixel(const TFacePicture& Face, TPoint At) {
    // Without pixels there is nothing to divide by and no valid range to clamp to.
    if (Face.Picture.Width <= 0 || Face.Picture.Height <= 0) return {Face.Source.Left, Face.Source.Top};
    const auto along = [](std::int32_t at, std::int32_t from, std::int32_t source, std::int32_t shown) {
        // Maps the middle of the shown pixel, doubled to stay in whole numbers. With 640 source
        // pixels shown as 320, pixel 0 gives 1 and pixel 319 gives 639. The clamp keeps a point
        // outside the picture on its nearest edge pixel, so the result stays inside the source.
        const std::int64_t v =
            (2 * std::int64_t(std::clamp(at, 0, shown - 1)) + 1) * source / (2 * std::int64_t(shown));
        return from + std::int32_t(v);
    };
    return {along(At.x, Face.Source.Left, Face.Source.Width(), Face.Picture.Width),
            along(At.y, Face.Source.Top, Face.Source.Height(), Face.Picture.Height)};
}

TBitmap KeyedFacePicture(const TFacePicture& f) {
    // Colours found only in the background are left out, as those pixels are overwritten anyway.
    // The search for a free key adds an odd step modulo 2^24, so it would meet every colour before
    // repeating; the one after magenta is 0x000302.
    std::unordered_set<std::uint32_t> used;
    for (std::int32_t y = 0; y < f.Picture.Height; ++y)
        for (std::int32_t x = 0; x < f.Picture.Width; ++x)
            if (f.Face.Contains(x, y)) used.insert(f.Picture.Pixel(x, y));
    // Magenta first, the key colour of the shipped faces; a face can't use all 2^24 colours.
    std::uint32_t key = 0xFF00FF;
    while (used.count(key)) key = (key + 0x010203) & 0xFFFFFF;
    TBitmap out = f.Picture;
    // Without alpha, the key colour alone marks the background.
    out.Alpha.clear();
    for (std::int32_t y = 0; y < out.Height; ++y)
        for (std::int32_t x = 0; x < out.Width; ++x)
            if (!f.Face.Contains(x, y)) out.Pixels[size_t(y) * size_t(out.Width) + size_t(x)] = key;
    return out;
}
