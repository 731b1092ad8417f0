/*
 * Resizes a picture together with its face mask, either by exact area averaging or by repeating
 * pixels in whole blocks. For averaging, the two axes are worked out separately as lists of source
 * pixels with integer weights, and each new pixel combines one list from each axis. Integers are
 * kept until the final rounding, so no error builds up. ScaleToFit picks the target size and
 * leaves the averaging to Scale, while EnlargeFactor works out a factor that Enlarge can be given.
 */
#include "outline/Scale.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Picture.h"

namespace {

// How much of each source pixel along one axis a new pixel covers, in units of 1/size of a
// source pixel: new pixel i spans [i * source, (i + 1) * source) where each source pixel is
// `size` units wide.
struct TSpan {
    // The source pixel that Weights[0] belongs to; Weights[k] is for First + k.
    std::int32_t First = 0;
    std::vector<std::int64_t> Weights;
};

// From 5 pixels to 2, each source pixel is 2 units wide and each new one 5. New pixel 0 gets First
// 0 and weights 2, 2, 1; new pixel 1 spans 5 to 10 and gets First 2 and weights 1, 2, 2. Each list
// adds up to source, which Scale relies on. It works for enlarging too. Size must be at least 1.
std::vector<TSpan> Spans(std::int32_t source, std::int32_t size) {
    std::vector<TSpan> spans(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
        const std::int64_t from = std::int64_t(i) * source, to = from + source;
        TSpan& s = spans[std::size_t(i)];
        s.First = std::int32_t(from / size);
        for (std::int64_t p = s.First; p * size < to; ++p)
            s.Weights.push_back(std::min(to, (p + 1) * size) - std::max(from, p * size));
    }
    return spans;
}

// Face is the weight of the face pixels alone, and the colour sums are weighted the same way, so
// dividing by it gives their average.
struct TSums {
    std::int64_t Face = 0, R = 0, G = 0, B = 0;
};

TSums Average(const TBitmap& picture, const TPixelMask& face, const TSpan& xs, const TSpan& ys) {
    TSums s;
    for (std::size_t j = 0; j < ys.Weights.size(); ++j) {
        const std::int32_t y = ys.First + std::int32_t(j);
        for (std::size_t i = 0; i < xs.Weights.size(); ++i) {
            const std::int32_t x = xs.First + std::int32_t(i);
            if (!face.Contains(x, y)) continue;
            // The overlap of two pixels is a rectangle, so its area is the product of the overlaps
            // along the axes.
            const std::int64_t w = xs.Weights[i] * ys.Weights[j];
            const std::uint32_t c = picture.Pixel(x, y);
            s.Face += w;
            s.R += w * ((c >> 16) & 0xFF);
            s.G += w * ((c >> 8) & 0xFF);
            s.B += w * (c & 0xFF);
        }
    }
    return s;
}

// Rounds to the nearest whole value, halves upwards: sum 5 over weight 2 gives 12 / 4 = 3. The
// weight must not be zero.
std::uint32_t Channel(std::int64_t sum, std::int64_t weight) {
    return std::uint32_t((2 * sum + weight) / (2 * weight));
}

void CheckSizes(const TBitmap& picture, std::int32_t width, std::int32_t height) {
    if (picture.Width < 0 || picture.Height < 0 ||
        picture.Pixels.size() != std::size_t(picture.Width) * std::size_t(picture.Height))
        throw Exception("Scale: a " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) +
                        " picture with " + std::to_string(picture.Pixels.size()) + " pixels");
    if (picture.Empty()) throw Exception("Scale: the picture is empty");
    if (width < 1 || height < 1)
        throw Exception("Scale: cannot scale to " + std::to_string(width) + " x " + std::to_string(height));
}

}  // namespace

TScaledPicture Scale(const TBitmap& picture, const TPixelMask& face, std::int32_t Width, std::int32_t Height) {
    CheckSizes(picture, Width, Height);
    const std::vector<TSpan> xs = Spans(picture.Width, Width), ys = Spans(picture.Height, Height);
    // The full weight of any new pixel, since its x weights add up to the source width and its y
    // weights to the height.
    const std::int64_t area = std::int64_t(picture.Width) * picture.Height;
    const std::uint32_t key = picture.Pixel(0, picture.Height - 1);
    TScaledPicture out{{}, TPixelMask({0, 0, Width, Height})};
    out.Picture.Width = Width;
    out.Picture.Height = Height;
    out.Picture.Pixels.assign(std::size_t(Width) * std::size_t(Height), key);
    for (std::int32_t y = 0; y < Height; ++y)
        for (std::int32_t x = 0; x < Width; ++x) {
            const TSums s = Average(picture, face, xs[std::size_t(x)], ys[std::size_t(y)]);
            // Leaves the key colour in place, and keeps Channel from dividing by zero.
            if (s.Face == 0) continue;
            out.Picture.Pixels[std::size_t(y) * std::size_t(Width) + std::size_t(x)] =
                Channel(s.R, s.Face) << 16 | Channel(s.G, s.Face) << 8 | Channel(s.B, s.Face);
            // Doubling avoids a fraction: with an area of 9, a face weight of 5 makes the pixel
            // face (10 >= 9) and 4 does not.
            out.Face.Set(x, y, 2 * s.Face >= area);
        }
    return out;
}

TScaledPicture ScaleToFit(const TBitmap& picture, const TPixelMask& face, std::int32_t MaxSide) {
    if (MaxSide < 1) throw Exception("ScaleToFit: no picture fits in " + std::to_string(MaxSide) + " pixels");
    if (picture.Width <= MaxSide && picture.Height <= MaxSide) {
        TScaledPicture same{picture, face};
        // Even an unscaled picture loses its alpha, as the result's face mask takes over that
        // role.
        same.Picture.Alpha.clear();
        return same;
    }
    const std::int64_t longer = std::max(picture.Width, picture.Height);
    const std::int64_t shorter = std::min(picture.Width, picture.Height);
    // Rounded to the nearest pixel: 1000 x 300 with MaxSide 64 gives 39400 / 2000 = 19. A very
    // thin picture would round to 0, hence the minimum of 1.
    const std::int32_t other = std::int32_t(std::max<std::int64_t>(1, (2 * shorter * MaxSide + longer) / (2 * longer)));
    return picture.Width >= picture.Height ? Scale(picture, face, MaxSide, other)
                                           : Scale(picture, face, other, MaxSide);
}

std::int32_t EnlargeFactor(std::int32_t Width, std::int32_t Height, std::int32_t MinShorter, std::int32_t MaxSide) {
    const std::int32_t shorter = std::min(Width, Height), longer = std::max(Width, Height);
    if (shorter < 1 || shorter >= MinShorter) return 1;
    // Reach is rounded up and room down. For 30 x 50 with MinShorter 100 and MaxSide 180, reach is
    // 4 and room 3, so the factor is 3 and the shorter side stops at 90. Room is 0 when the longer
    // side is already past MaxSide, and the result is then 1.
    const std::int32_t reach = (MinShorter + shorter - 1) / shorter, room = MaxSide / longer;
    return std::max(1, std::min(reach, room));
}

TScaledPicture Enlarge(const TBitmap& picture, const TPixelMask& face, std::int32_t Factor) {
    // The sizes of 1 always pass, so this checks the picture alone.
    CheckSizes(picture, 1, 1);
    // The product is taken in 64 bits, so a huge factor can't wrap round and slip under the limit.
    if (Factor < 1 || std::int64_t(std::max(picture.Width, picture.Height)) * Factor > MaxPictureSide)
        throw Exception("Enlarge: a " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height) +
                        " picture can't be enlarged " + std::to_string(Factor) + " times");
    const std::int32_t w = picture.Width * Factor, h = picture.Height * Factor;
    TScaledPicture out{{}, TPixelMask({0, 0, w, h})};
    out.Picture.Width = w;
    out.Picture.Height = h;
    out.Picture.Pixels.resize(std::size_t(w) * std::size_t(h));
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            // Whole division maps each block to its source pixel: with Factor 3, new columns 0 to
            // 2 read column 0 and 3 to 5 read column 1.
            out.Picture.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                picture.Pixel(x / Factor, y / Factor);
            out.Face.Set(x, y, face.Contains(x / Factor, y / Factor));
        }
    return out;
}
