#include "platform/win32/Win.h"

#include <algorithm>
#include <vector>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/win32/Backend.h"

namespace win32 {

COLORREF ColorRef(TColor color) {
    if ((color & 0xFF000000u) == 0xFF000000u) return ::GetSysColor(static_cast<int>(color & 0xFFu));
    if (color == clNone) return RGB(0, 0, 0);
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

TFontHandle CreateFontFor(const TFont& font) {
    // A negative height asks for the characters' height, as the toolkit's pixels mean.
    TFontHandle f(::CreateFontA(-font.Height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, font.Name.c_str()));
    if (!f) ThrowLastError("Can't create the font \"" + font.Name + "\"");
    return f;
}

namespace {

// The fields a font is made of; the colour is the device context's.
bool SameFace(const TFont& a, const TFont& b) { return a.Name == b.Name && a.Height == b.Height && a.Bold == b.Bold; }

bool UsedByALabel(const TForm& form, const TFont& font) {
    return std::any_of(form.Controls().begin(), form.Controls().end(), [&](const TControl* c) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        return label && SameFace(label->Font, font);
    });
}

// Made the first time a label of the form asks for it. Fonts that no label uses any more go then, so that
// changing a label's font again and again piles none up.
HFONT LabelFont(TNativeWindow& w, const TForm& form, const TFont& font) {
    std::vector<TLabelFont>& fonts = w.labelFonts;
    const auto found =
        std::find_if(fonts.begin(), fonts.end(), [&](const TLabelFont& f) { return SameFace(f.font, font); });
    if (found != fonts.end()) return found->handle.Get();
    TFontHandle made = CreateFontFor(font);
    std::erase_if(fonts, [&](const TLabelFont& f) { return !UsedByALabel(form, f.font); });
    fonts.push_back({font, std::move(made)});
    return fonts.back().handle.Get();
}

}  // namespace

void DrawLabels(TForm& form, HDC dc, const RECT& area) {
    TNativeWindow& window = *form.NativeWindow();
    ::SetBkMode(dc, TRANSPARENT);
    for (const TControl* c : form.Controls()) {
        const auto* label = dynamic_cast<const TLabel*>(c);
        if (!label || !label->Visible()) continue;
        const TRect b = label->BoundsRect();
        RECT box{b.Left, b.Top, b.Right, b.Bottom}, overlap;
        if (!::IntersectRect(&overlap, &box, &area)) continue;
        if (!label->Transparent) {
            const COLORREF back = ColorRef(form.Color);
            ::SetDCBrushColor(dc, back);
            ::FillRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        }
        const TSelection selected(dc, LabelFont(window, form, label->Font));
        ::SetTextColor(dc, ColorRef(label->Font.Color));
        const UINT align = label->Alignment == TAlignment::taRightJustify ? DT_RIGHT
                           : label->Alignment == TAlignment::taCenter     ? DT_CENTER
                                                                          : DT_LEFT;
        ::DrawTextA(dc, label->Caption.c_str(), -1, &box, align | DT_EXPANDTABS | DT_WORDBREAK);
    }
}

}  // namespace win32

namespace native {

TColor SystemColor(TColor c) {
    const COLORREF r = win32::ColorRef(c);
    return TColor(GetRValue(r)) << 16 | TColor(GetGValue(r)) << 8 | GetBValue(r);
}

}  // namespace native
