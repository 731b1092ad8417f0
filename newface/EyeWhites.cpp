#include "newface/EyeWhites.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "eyes/Blink.h"
#include "platform/Surface.h"

namespace {

constexpr TColor Unpainted = 0xFF000000;  // no 0x00RRGGBB pixel is this

// A white as FillEllipse draws it, in a box of its own: the rim's ellipse, then the white's inside it.
TSurface DrawnWhite(std::int32_t w, std::int32_t h) {
    TSurface s;
    s.Resize(w, h);
    s.FillRect(s.Bounds(), Unpainted);
    s.FillEllipse(s.Bounds(), WhiteRimColor, s.Bounds());
    s.FillEllipse({WhiteRim, WhiteRim, w - WhiteRim, h - WhiteRim}, WhiteColor, s.Bounds());
    return s;
}

// Where a pupil may lie on its white: each row's white pixels, from First to Last.
struct TRow {
    std::int32_t First = 0, Last = -1;
};

class TRoom {
public:
    explicit TRoom(const TNewFace& f) : FPupW(f.PupW), FPupH(f.PupH) {
        const TSurface s = DrawnWhite(f.EyeW, f.EyeH);
        FRows.resize(std::size_t(std::max(f.EyeH, 0)));
        for (std::int32_t y = 0; y < f.EyeH; ++y) {
            TRow& r = FRows[std::size_t(y)];
            for (std::int32_t x = 0; x < f.EyeW; ++x)
                if (s.Pixel(x, y) == WhiteColor) {
                    if (r.Last < r.First) r.First = x;
                    r.Last = x;
                }
        }
        // The pupil at rest, in the white's box: both are centred on the same middle (EyeBox).
        FRestX = f.EyeW / 2 - f.PupW / 2;
        FRestY = f.EyeH / 2 - f.PupH / 2;
    }

    // Every offset the pupil rule gives lies in the ellipse of the reaches: |x| <= Dim |cos|,
    // |y| <= DimY |sin|. A row's white is one run, so its two ends decide it.
    bool Holds(std::int32_t Dim, std::int32_t DimY) const {
        const std::int64_t a = Dim, b = DimY;
        for (std::int64_t oy = -b; oy <= b; ++oy) {
            // The largest m with m^2 b^2 + oy^2 a^2 <= a^2 b^2.
            std::int64_t m = static_cast<std::int64_t>(std::sqrt(double(a * a) * double(b * b - oy * oy)) / double(b));
            while (m * m * b * b + oy * oy * a * a > a * a * b * b) --m;
            while ((m + 1) * (m + 1) * b * b + oy * oy * a * a <= a * a * b * b) ++m;
            if (!Fits(std::int32_t(-m), std::int32_t(oy)) || !Fits(std::int32_t(m), std::int32_t(oy))) return false;
        }
        return true;
    }

private:
    bool Fits(std::int32_t ox, std::int32_t oy) const {
        const std::int32_t left = FRestX + ox, right = left + FPupW - 1;
        for (std::int32_t y = FRestY + oy; y < FRestY + oy + FPupH; ++y) {
            if (y < 0 || y >= std::int32_t(FRows.size())) return false;
            const TRow& r = FRows[std::size_t(y)];
            if (left < r.First || right > r.Last) return false;
        }
        return true;
    }
    std::int32_t FPupW, FPupH, FRestX = 0, FRestY = 0;
    std::vector<TRow> FRows;
};

}  // namespace

void SuggestWhites(std::int32_t EyeDistance, TNewFace& f) {
    f.EyeW = f.EyeH = std::max(LeastWhite, static_cast<std::int32_t>(std::lround(EyeDistance * 12.0 / 14)));
}

bool FitReach(TNewFace& f) {
    if (f.PupW < 1 || f.PupH < 1 || f.EyeW < 1 || f.EyeH < 1) return false;
    const TRoom room(f);
    // A reach that holds holds every shorter one: the largest share of as far as the white's
    // middle row and column allow that holds, keeping the white's proportions, then each
    // reach on its own as far as it still holds.
    const std::int32_t startX = (f.EyeW - f.PupW) / 2, startY = (f.EyeH - f.PupH) / 2;
    if (startX < 1 || startY < 1 || !room.Holds(1, 1)) return false;
    constexpr std::int64_t Whole = 1024;
    auto dimAt = [](std::int32_t start, std::int64_t k) {
        return std::max<std::int32_t>(1, static_cast<std::int32_t>(start * k / Whole));
    };
    std::int64_t lo = 0, hi = Whole;
    while (lo < hi) {
        const std::int64_t mid = (lo + hi + 1) / 2;
        if (room.Holds(dimAt(startX, mid), dimAt(startY, mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    std::int32_t dim = dimAt(startX, lo), dimY = dimAt(startY, lo);
    for (bool grew = true; grew;) {
        grew = false;
        if (dim < startX && room.Holds(dim + 1, dimY)) ++dim, grew = true;
        if (dimY < startY && room.Holds(dim, dimY + 1)) ++dimY, grew = true;
    }
    f.Dim = dim;
    // As the shipped faces: a pixel less toward the nose.
    f.Dim2 = std::max(1, dim - 1);
    f.DimY = dimY;
    return true;
}

void SuggestEyes(TPoint First, TPoint Second, TNewFace& f) {
    const std::int32_t distance = std::abs(Second.x - First.x);
    SuggestPupils(distance, f);
    SuggestWhites(distance, f);
    // Pupils a quarter of the white across, 4 by 5 as the shipped faces', so they travel well
    // over half of it.
    f.PupW = std::max(LeastPupil, static_cast<std::int32_t>(std::lround(f.EyeW / 4.0)));
    f.PupH = std::max(LeastPupil, static_cast<std::int32_t>(std::lround(f.EyeW * 5 / 16.0)));
    PlaceEyes(First, Second, f);
    // Eyes very close together: smaller pupils, then, if need be, whites wider than that.
    while (!FitReach(f) && (f.PupW > LeastPupil || f.PupH > LeastPupil)) {
        f.PupW = std::max(LeastPupil, f.PupW - 1);
        f.PupH = std::max(LeastPupil, f.PupH - 1);
        PlaceEyes(First, Second, f);
    }
    while (!FitReach(f)) ++f.EyeW, ++f.EyeH;
}

std::int32_t LeastEyeDistance() {
    for (std::int32_t d = 1;; ++d) {
        TNewFace f;
        SuggestEyes({0, 0}, {d, 0}, f);
        if (f.EyeW <= d) return d;
    }
}

bool SizeEyes(TPoint First, TPoint Second, TNewFace& f, std::int32_t PupW, std::int32_t PupH, std::int32_t EyeW,
              std::int32_t EyeH) {
    const std::int32_t distance = std::abs(Second.x - First.x);
    if (PupW < LeastPupil || PupH < LeastPupil || EyeW < LeastWhite || EyeH < LeastWhite) return false;
    if ((EyeW > f.EyeW && EyeW > distance) || (EyeH > f.EyeH && EyeH > 2 * distance)) return false;
    TNewFace sized = f;
    sized.PupW = PupW;
    sized.PupH = PupH;
    sized.EyeW = EyeW;
    sized.EyeH = EyeH;
    PlaceEyes(First, Second, sized);
    if (!FitReach(sized)) return false;
    f = sized;
    return true;
}

void PaintWhites(TBitmap& Picture, const TNewFace& f, TPixelMask* Painted) {
    if (f.EyeW < 1 || f.EyeH < 1) return;
    const TSurface white = DrawnWhite(f.EyeW, f.EyeH);
    const TFaceGeometry g = EyesOf(f);
    for (int eye = 0; eye < 2; ++eye) {
        const TRect box = EyeBox(g, eye);
        for (std::int32_t y = 0; y < white.Height(); ++y)
            for (std::int32_t x = 0; x < white.Width(); ++x) {
                const std::int64_t px = std::int64_t(box.Left) + x, py = std::int64_t(box.Top) + y;
                const TColor c = white.Pixel(x, y);
                if (c == Unpainted || px < 0 || py < 0 || px >= Picture.Width || py >= Picture.Height) continue;
                const std::size_t i = std::size_t(py) * std::size_t(Picture.Width) + std::size_t(px);
                Picture.Pixels[i] = c;
                if (!Picture.Alpha.empty()) Picture.Alpha[i] = 255;
                if (Painted && Painted->Bounds().Contains(std::int32_t(px), std::int32_t(py)))
                    Painted->Set(std::int32_t(px), std::int32_t(py), true);
            }
    }
}
