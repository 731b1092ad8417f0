/*
 * Keeps the state of controls and passes changes on to the screen. Graphic controls have no system
 * control: they ask their form to repaint a rectangle and draw themselves in Paint. Windowed
 * controls hold their values here and copy them to a native control, which can be created only
 * once the form has its window. Changes made by the user come back through Click and UserChanged.
 * Setters store the new value before telling the system, so that an echo of it is recognised as no
 * change.
 */
#include "platform/Controls.h"

#include <algorithm>
#include <utility>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/Picture.h"

// Only a form as owner becomes the parent. AddControl gets an object whose derived part is not
// built yet, so it can't rely on overridden methods.
TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    if (auto* form = dynamic_cast<TForm*>(AOwner)) {
        FParent = form;
        form->AddControl(this);
    }
}

TControl::~TControl() {
    if (FParent) FParent->RemoveControl(this);
}

void TControl::Invalidate() const {
    if (FParent && FVisible && IsGraphic()) FParent->InvalidateRect(FBounds);
}

void TControl::SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    // Edges are summed in 64 bits and held at the int32 limits: left 2147483600 plus width 100
    // gives 2147483647.
    const TRect r{l, t, SaturateInt32(std::int64_t(l) + w), SaturateInt32(std::int64_t(t) + h)};
    // Stored before the early return, because two different widths can saturate to the same right
    // edge.
    FWidth = w;
    FHeight = h;
    if (r == FBounds) return;
    // Invalidated once the control is in its new place: a form that paints at once draws it there.
    const TRect old = std::exchange(FBounds, r);
    if (FParent && FVisible && IsGraphic()) {
        // A short move (a pupil's) repaints old and new place as one rectangle: one call to the system.
        if (!r.Intersect(old).IsEmpty()) {
            FParent->InvalidateRect(r.Union(old));
        } else {
            FParent->InvalidateRect(old);
            FParent->InvalidateRect(r);
        }
    }
    BoundsChanged();
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    // Invalidate would do nothing here when hiding, as FVisible is already false, and the old
    // image would remain.
    if (FParent && IsGraphic()) FParent->InvalidateRect(FBounds);
    VisibleChanged();
}

void TControl::Paint(TSurface&, const TRect&) const {}

void TPicture::Assign(TBitmap bmp) {
    FBitmap = std::move(bmp);
    if (OnChange) OnChange();
}

// The file is decoded before Assign runs, so a failed load leaves the current picture in place.
void TPicture::LoadFromFile(const std::string& fileName) { Assign(LoadBitmapFile(fileName)); }

void TPicture::LoadFromResourceName(const std::string& name) {
    const std::vector<std::uint8_t> bytes = native::LoadResourceBytes(name);
    Assign(DecodeBmp(bytes.data(), bytes.size(), "resource " + name));
}

TImage::TImage(TComponent* AOwner) : TControl(AOwner) {
    Picture.OnChange = [this] { PictureChanged(); };
}

void TImage::PictureChanged() {
    // SetBounds repaints only when the rectangle changes; the Invalidate below covers a new
    // picture of the same size.
    if (AutoSize) SetBounds(Left(), Top(), Picture.Width(), Picture.Height());
    Invalidate();
}

void TImage::Paint(TSurface& surface, const TRect& clip) const {
    surface.Draw(Picture.Bitmap(), Left(), Top(), clip.Intersect(BoundsRect()), Transparent);
}

void TShape::Paint(TSurface& surface, const TRect& clip) const {
    const TRect box = BoundsRect();
    const std::int64_t pen = PenWidth;
    const auto in = [](std::int32_t edge, std::int64_t by) { return SaturateInt32(edge + by); };
    // The brush area is the box less the pen on each side: 0 to 10 with a pen of 2 leaves 2 to 8.
    // It is painted over the pen colour.
    const TRect inner{in(box.Left, pen), in(box.Top, pen), in(box.Right, -pen), in(box.Bottom, -pen)};
    if (Shape == TShapeType::stEllipse) {
        surface.FillEllipse(box, PenColor, clip);
        if (BrushColor != PenColor) surface.FillEllipse(inner, BrushColor, clip);
    } else {
        surface.FillRect(box.Intersect(clip), PenColor);
        surface.FillRect(inner.Intersect(clip), BrushColor);
    }
}

void TStrings::Add(const std::string& s) {
    FLines.push_back(s);
    if (OnChange) OnChange();
}

void TStrings::Clear() {
    FLines.clear();
    if (OnChange) OnChange();
}

void TStrings::LoadFromFile(const std::string& fileName) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(fileName);
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = static_cast<char>(bytes[i]);
        // CR, LF and CR LF each end one line, so "a", CR LF, CR LF, "b" gives "a", an empty line
        // and "b".
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    // A break at the very end of the file adds no empty line.
    if (!cur.empty()) lines.push_back(cur);
    FLines = std::move(lines);
    if (OnChange) OnChange();
}

std::string TStrings::Text() const {
    std::string s;
    for (const auto& l : FLines) s += l + "\r\n";
    return s;
}

void TNativeControlDeleter::operator()(TNativeControl* c) const { native::DestroyControl(c); }

// The native control goes first, while the rest of this object still exists.
TWinControl::~TWinControl() { FNative.reset(); }

void TWinControl::Click() {
    if (OnClick) OnClick(this);
}

bool TWinControl::Focused() const { return FNative && native::ControlFocused(FNative.get()); }

void TWinControl::SetFocus() {
    if (!FNative) throw Exception("Can't focus the control " + Name + ": its form is not shown");
    if (!Visible()) throw Exception("Can't focus the control " + Name + ": it is hidden");
    native::FocusControl(FNative.get());
}

// Can be called repeatedly; it does nothing until the parent has a window, nor once the control
// exists. Changed then passes on the values set before that.
void TWinControl::HandleNeeded() {
    if (FNative || !Parent() || !Parent()->HandleAllocated()) return;
    FNative.reset(native::CreateControl(*this, Parent()->NativeWindow()));
    Changed();
}

void TWinControl::Changed() {
    if (FNative) native::UpdateControl(FNative.get(), *this);
}

void TButton::Click() {
    TWinControl::Click();
    // Read after OnClick has run, so a handler can still change ModalResult or clear it to keep
    // the form open.
    if (ModalResult != mrNone && Parent()) Parent()->SetModalResult(ModalResult);
}

void TRadioButton::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    if (v && Parent()) {
        for (TControl* c : Parent()->Controls())
            if (auto* r = dynamic_cast<TRadioButton*>(c); r && r != this && r->FChecked) {
                // Set directly and not through SetChecked. The radio buttons of a form make up one
                // group, and those switched off get no OnClick.
                r->FChecked = false;
                r->Changed();
            }
    }
    Changed();
    // Comes last, so the handler finds the other buttons already off.
    if (v) TWinControl::Click();
}

void TCheckBox::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    Changed();
}

// The box is toggled first, so OnClick sees the new state. Setting it from the program raises no
// OnClick.
void TCheckBox::Click() {
    SetChecked(!FChecked);
    TWinControl::Click();
}

void TEdit::SetText(const std::string& v) {
    if (v == FText) return;
    FText = v;
    Changed();
    if (OnChange) OnChange(this);
}

void TEdit::UserChanged(const std::string& v) {
    if (v == FText) return;  // the system reports the program's own changes too
    FText = v;
    if (OnChange) OnChange(this);
}

void TTrackBar::SetRange(int Min, int Max) {
    FMin = Min;
    // std::clamp needs its lower bound not above the upper one, so a range of 5 to 3 becomes 5 to
    // 5.
    FMax = std::max(Min, Max);
    FPosition = std::clamp(FPosition, FMin, FMax);
    Changed();
}

// Raises no OnChange, unlike a move by the user.
void TTrackBar::SetPosition(int v) {
    FPosition = std::clamp(v, FMin, FMax);
    Changed();
}

void TTrackBar::UserChanged(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v == FPosition) return;
    FPosition = v;
    if (OnChange) OnChange(this);
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner) {
    // The callback holds this, which stays valid because components can't be copied and Lines dies
    // with the memo.
    Lines.OnChange = [this] { Changed(); };
}
