/*
 * Shows a form at another DPI by scaling a recorded layout. Record must come first, as Apply does
 * nothing without a form. Every Apply starts from the recorded values, not the current ones, so
 * rounding never builds up and returning to 96 restores the recorded sizes. The control pointers
 * are not owned, so the form and its controls must outlive their use here.
 */
#include "platform/DpiLayout.h"

#include <algorithm>

#include "platform/Types.h"

std::int32_t ScaleForLayout(std::int32_t Length, std::int32_t Dpi) {
    // The product needs 64 bits. Division truncates toward zero, so negatives are mirrored: 13 at
    // 144 DPI is 19.5 and gives 20, -13 gives -20.
    const std::int64_t scaled = std::int64_t(Length) * std::max(Dpi, 1);
    return SaturateInt32(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}

std::int32_t PictureFactorForDpi(std::int32_t Dpi) { return std::max(1, Dpi / 96); }

TBitmap EnlargeBlocks(const TBitmap& Picture, std::int32_t Factor) {
    if (Factor <= 1 || Picture.Empty()) return Picture;
    TBitmap big;
    big.Width = Picture.Width * Factor;
    big.Height = Picture.Height * Factor;
    big.Pixels.resize(std::size_t(big.Width) * std::size_t(big.Height));
    if (!Picture.Alpha.empty()) big.Alpha.resize(big.Pixels.size());
    for (std::int32_t y = 0; y < big.Height; ++y)
        for (std::int32_t x = 0; x < big.Width; ++x) {
            const std::size_t to = std::size_t(y) * std::size_t(big.Width) + std::size_t(x);
            // Whole division maps a block back to its source pixel: with Factor 2, columns 0 and 1
            // both read column 0.
            const std::size_t from = std::size_t(y / Factor) * std::size_t(Picture.Width) + std::size_t(x / Factor);
            big.Pixels[to] = Picture.Pixels[from];
            if (!big.Alpha.empty()) big.Alpha[to] = Picture.Alpha[from];
        }
    return big;
}

namespace {

TFont* FontOf(TControl* c) {
    if (auto* l = dynamic_cast<TLabel*>(c)) return &l->Font;
    if (auto* w = dynamic_cast<TWinControl*>(c)) return &w->Font;
    return nullptr;
}

}  // namespace

void TDpiLayout::Record(TForm& Form) {
    FForm = &Form;
    FWidth = Form.Width();
    FHeight = Form.Height();
    FDpi = 96;
    FPlaced.clear();
    for (TControl* c : Form.Controls()) {
        TPlaced p{c, {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()}, {}, {}};
        if (const TFont* f = FontOf(c)) p.font = *f;
        if (const auto* i = dynamic_cast<TImage*>(c)) p.picture = i->Picture.Bitmap();
        FPlaced.push_back(std::move(p));
    }
}

void TDpiLayout::Place(TPlaced& p) {
    const std::int32_t l = ScaleForLayout(p.bounds.Left, FDpi), t = ScaleForLayout(p.bounds.Top, FDpi);
    // Edges are scaled, not sizes, so touching controls still touch: at 144 DPI, edges 5 and 10
    // become 8 and 15, a width of 7, where scaling the width 5 alone would give 8 and overlap.
    std::int32_t w = ScaleForLayout(p.bounds.Right, FDpi) - l, h = ScaleForLayout(p.bounds.Bottom, FDpi) - t;
    if (TFont* f = FontOf(p.control)) {
        *f = p.font;
        f->Height = ScaleForLayout(p.font.Height, FDpi);
    }
    if (auto* i = dynamic_cast<TImage*>(p.control)) {
        const std::int32_t k = PictureFactorForDpi(FDpi);
        const bool autoSize = i->AutoSize;
        // AutoSize is off during Assign, and the picture's size goes into the single SetBounds
        // below. At 144 DPI the factor is 1, so such an image keeps its size.
        i->AutoSize = false;
        i->Picture.Assign(EnlargeBlocks(p.picture, k));
        i->AutoSize = autoSize;
        if (autoSize) w = i->Picture.Width(), h = i->Picture.Height();
    }
    p.control->SetBounds(l, t, w, h);
}

void TDpiLayout::Apply(std::int32_t Dpi) {
    if (!FForm || Dpi == FDpi) return;
    // Set before the loop because Place reads it.
    FDpi = Dpi;
    FForm->SetClientSize(ScaleForLayout(FWidth, Dpi), ScaleForLayout(FHeight, Dpi));
    for (TPlaced& p : FPlaced) Place(p);
}
