/*
 * Keeps a form's bounds, visibility, scale and controls here and mirrors them to a native window
 * made on first demand. Setters store the new value first and touch the window only if it exists,
 * so a form can be set up before it has one. Controls invalidate in picture pixels; the rectangle
 * is scaled and goes to the system or to the gathered list, and PaintRect draws the controls into
 * the back buffer. A mouse press arrives in window pixels and goes to the control ControlAt finds,
 * else to the form's handler.
 */
#include "platform/Forms.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/ScopeGuard.h"

void TNativeWindowDeleter::operator()(TNativeWindow* w) const { native::DestroyFormWindow(w); }

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {}

TForm::~TForm() {
    // Controls go first: they unregister from this form as they are destroyed.
    DestroyComponents();
    FWindow.reset();
}

void TForm::RemoveControl(TControl* c) { std::erase(FControls, c); }

TPoint TForm::ClientOrigin() {
    Handle();
    return native::FormClientOrigin(FWindow.get());
}

THandle TForm::Handle() {
    if (!FWindow) {
        FWindow.reset(native::CreateFormWindow(*this));
        // Bounds set while there was no window were only stored; the new window gets them here.
        native::SetFormBounds(FWindow.get(), FBounds);
    }
    return native::FormHandle(FWindow.get());
}

void TForm::SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    const TRect r{l, t, l + w, t + h};
    // Setting the same bounds again ends here, so an OnBoundsChange handler may do it without
    // calling itself for ever.
    if (r == FBounds) return;
    const bool resized = r.Width() != FBounds.Width() || r.Height() != FBounds.Height();
    FBounds = r;
    // The back buffer has its new size before the window changes, so a paint during that call
    // finds the two in step.
    if (resized) FSurface.Resize(r.Width(), r.Height());
    if (FWindow) native::SetFormBounds(FWindow.get(), FBounds);
    if (resized) InvalidateWindow();
    if (OnBoundsChange) OnBoundsChange(this);
}

void TForm::Show() {
    if (FVisible) return;
    Handle();
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
    native::ShowApplicationWindow(Application ? Application->Title : Caption);
    if (Position == TPosition::poDesktopCenter) native::CenterFormWindow(FWindow.get());
    // Set before OnShow runs: a Show from the handler returns at once, and a Hide from it clears
    // the flag again, which the last line checks so that the window stays hidden.
    FVisible = true;
    // An error in the show handler is reported; the form opens all the same.
    try {
        if (OnShow) OnShow(this);
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(e);
    }
    if (FVisible) native::SetFormVisible(FWindow.get(), true);
}

int TForm::ShowModal() {
    if (FModal) {  // already open: the tray menu can ask for it again meanwhile
        if (FWindow) native::BringFormToFront(FWindow.get());
        return mrNone;
    }
    // Showing a form shows the application's window; a program that had hidden it (to keep
    // out of the taskbar) gets it hidden again when the dialog closes.
    const bool applicationShown = native::ApplicationWindowVisible();
    FModalResult = mrNone;
    FModal = true;
    // Whatever ends the modal loop, the form can be shown again afterwards.
    const TScopeGuard end([&] {
        FModal = false;
        Hide();
        if (!applicationShown) native::HideApplicationWindow();
    });
    Show();
    native::RunModal(*this);
    return FModalResult;
}

void TForm::Activate() {
    Handle();
    // Asked twice, it keeps the first window: the second time the form itself had the keyboard.
    if (const THandle previous = native::ActivateForm(FWindow.get())) FPreviousForeground = previous;
}

void TForm::ReturnForeground() {
    native::RestoreForeground(FPreviousForeground);
    // Forgotten once used, so a second call doesn't bring back the window of an earlier Activate.
    FPreviousForeground = 0;
}

void TForm::Hide() {
    if (!FVisible) return;
    FVisible = false;
    if (FWindow) native::SetFormVisible(FWindow.get(), false);
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    // A failing close handler is reported and the form closes all the same: the program can always end.
    try {
        if (OnClose) OnClose(this, action);
    } catch (const std::exception& e) {
        // The handler may have set caNone before it failed; that must not keep the form open.
        action = TCloseAction::caHide;
        if (Application) Application->ShowException(e);
    }
    if (action == TCloseAction::caNone) return;
    if (FModal) {
        // A result already chosen is kept. The form isn't hidden here: ShowModal does that when
        // its loop has ended.
        if (FModalResult == mrNone) FModalResult = mrCancel;
    } else if (Application && Application->MainForm == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TForm::MouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TForm::CaptureLost() {
    if (OnCaptureLost) OnCaptureLost(this);
}

void TForm::ContextPopupFromKeyboard() {
    const TPoint at = native::CursorPos();
    ContextPopup(at.x, at.y);
}

void TForm::CloseRequest() { Close(); }

bool TForm::KeyDown(TKey& Key, TShiftState Shift) {
    // A modal form that previews keys has already been shown this one by its loop.
    if (!OnKeyDown || (KeyPreview && FModal)) return false;
    OnKeyDown(this, Key, Shift);
    return Key == 0;
}

void TForm::EndSession(bool Ending) {
    if (Ending && OnEndSession) OnEndSession(this);
}

void TForm::DisplayChange() {
    if (OnDisplayChange) OnDisplayChange(this);
}

void TForm::SessionLock(bool Locked) {
    if (OnSessionLock) OnSessionLock(this, Locked);
}

void TForm::DpiChange(int Dpi, const TRect& Suggested) {
    if (OnDpiChange) OnDpiChange(this, Dpi, Suggested);
}

bool TForm::PreviewKeyDown(TKey& Key, TShiftState Shift) {
    if (!KeyPreview || !OnKeyDown) return false;
    OnKeyDown(this, Key, Shift);
    return Key == 0;
}

void TForm::SetMouseCapture(bool Capture) {
    if (FWindow) native::SetMouseCapture(FWindow.get(), Capture);
}

void TForm::DoCreate() {
    try {
        if (OnCreate) OnCreate(this);
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(e);
    }
}

void TForm::SetPixelScale(std::int32_t Scale) {
    // Keeps the scale from 1 to 4, so 0 becomes 1 and 9 becomes 4; the divisions by it rely on its
    // never being 0.
    Scale = std::clamp(Scale, 1, 4);
    if (Scale == FPixelScale) return;
    FPixelScale = Scale;
    InvalidateWindow();
}

void TForm::InvalidateWindow() {
    if (FWindow && !FSurface.Bounds().IsEmpty()) native::InvalidateFormRect(FWindow.get(), FSurface.Bounds());
}

namespace {
// Rounds down for negative values too, where plain division rounds toward zero: -1 / 2 gives -1
// and -4 / 2 gives -2. The 64-bit step lets the lowest 32-bit value be negated.
std::int32_t FloorDiv(std::int32_t v, std::int32_t k) {
    return static_cast<std::int32_t>(v >= 0 ? v / k : -((-std::int64_t(v) + k - 1) / k));
}
// Rounding up is rounding down mirrored: 5 / 2 is -FloorDiv(-5, 2), which is 3.
std::int32_t CeilDiv(std::int32_t v, std::int32_t k) { return -FloorDiv(-v, k); }
}  // namespace

// Takes picture pixels: at scale 3, columns 10 to 20 become window columns 30 to 60. The products
// are made in 64 bits and saturated, so a huge rectangle is clipped to the surface instead of
// wrapping round.
void TForm::InvalidateRect(const TRect& r) {
    const std::int64_t k = FPixelScale;
    const TRect scaled{SaturateInt32(r.Left * k), SaturateInt32(r.Top * k), SaturateInt32(r.Right * k),
                       SaturateInt32(r.Bottom * k)};
    const TRect a = scaled.Intersect(FSurface.Bounds());
    if (a.IsEmpty() || !FWindow) return;
    if (FPaintAtOnce)
        GatherPaintRect(FGathered, a);
    else
        native::InvalidateFormRect(FWindow.get(), a);
}

// Runs from the destructor of the last TPaintAtOnce, so no exception may leave it. Done counts the
// rectangles drawn; the one that failed and those after it go to the system's paint. If the second
// of three fails, the second and third are invalidated.
void TForm::PaintGathered() noexcept {
    std::size_t done = 0;
    try {
        for (; done < FGathered.size(); ++done)
            if (!FWindow || !native::PaintFormRectNow(FWindow.get(), FGathered[done])) break;
    } catch (const std::exception&) {
        // Not drawn now (no memory for the picture, say): the system's paint draws it later.
    }
    if (FWindow)
        for (std::size_t i = done; i < FGathered.size(); ++i) native::InvalidateFormRect(FWindow.get(), FGathered[i]);
    FGathered.clear();
}

namespace {
std::int64_t Area(const TRect& r) { return r.IsEmpty() ? 0 : std::int64_t(r.Width()) * r.Height(); }
// Below this many pixels more, one larger rectangle costs less than a second call to the system.
constexpr std::int64_t JoinSlack = 4096;
}  // namespace

// Two 10 x 10 squares 100 pixels apart in a row have a union of 110 x 10 = 1100 pixels, under 100
// + 100 + 4096, and are joined; 1000 pixels apart both ways the union is over a million and they
// stay separate.
void GatherPaintRect(std::vector<TRect>& Rects, const TRect& r) {
    if (r.IsEmpty()) return;
    TRect joined = r;
    for (bool again = true; again;) {
        again = false;
        for (auto it = Rects.begin(); it != Rects.end(); ++it) {
            const TRect u = joined.Union(*it);
            if (Area(u) <= Area(joined) + Area(*it) + JoinSlack) {
                joined = u;
                Rects.erase(it);
                // The grown rectangle may now lie near one already passed over, so the search
                // starts afresh. Each join shortens the list, so this ends; the break is needed
                // because erase has invalidated the iterator.
                again = true;
                break;
            }
        }
    }
    Rects.push_back(joined);
}

void TForm::PaintRect(const TRect& r) {
    const TRect clip = r.Intersect(FSurface.Bounds());
    if (clip.IsEmpty()) return;
    const std::int32_t k = FPixelScale;
    TSurface& target = k == 1 ? FSurface : FPicture;
    // Rounded outwards so that blocks cut by the clip are drawn whole: at scale 3, columns 4 to 8
    // need picture columns 1 to 3.
    const TRect picture =
        k == 1 ? clip : TRect{clip.Left / k, clip.Top / k, CeilDiv(clip.Right, k), CeilDiv(clip.Bottom, k)};
    if (k != 1) {
        // Rounded up, so a last, partial block has a picture pixel too: a width of 10 at scale 3
        // takes 4.
        const std::int32_t w = CeilDiv(FSurface.Width(), k), h = CeilDiv(FSurface.Height(), k);
        if (FPicture.Width() != w || FPicture.Height() != h) FPicture.Resize(w, h);
    }
    target.FillRect(picture, Color == clNone ? clBlack : native::SystemColor(Color));
    // Later controls paint over earlier ones; ControlAt searches from the end to match.
    for (const TControl* c : FControls) {
        if (!c->Visible() || !c->IsGraphic()) continue;
        const TRect part = picture.Intersect(c->BoundsRect());
        if (!part.IsEmpty()) c->Paint(target, part);
    }
    if (k == 1) return;
    // Each picture pixel a block: no blur.
    for (std::int32_t y = clip.Top; y < clip.Bottom; ++y) {
        const std::uint32_t* src = FPicture.Row(y / k);
        for (std::int32_t x = clip.Left; x < clip.Right; ++x) FSurface.SetPixel(x, y, src[x / k]);
    }
}

TControl* TForm::ControlAt(std::int32_t x, std::int32_t y) const {
    // Rounding down keeps a point just left of the window outside: at scale 2, -1 stays -1, where
    // plain division would make it 0 and could hit a control at the edge.
    x = FloorDiv(x, FPixelScale);
    y = FloorDiv(y, FPixelScale);
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->HitTest(x, y)) return *it;
    return nullptr;
}

void TForm::SetAlphaBlend(std::uint8_t Alpha) {
    if (Alpha == FAlphaBlend) return;
    // The native call is given only the window, not the opacity, so the field must hold the new
    // value first.
    FAlphaBlend = Alpha;
    if (FWindow) native::SetFormLayering(FWindow.get());
}

void TForm::SetClickThrough(bool Through) {
    if (Through == FClickThrough) return;
    FClickThrough = Through;
    if (FWindow) native::SetFormLayering(FWindow.get());
}

void TForm::HideHint() {
    if (FWindow) native::HideHint(FWindow.get());
}

void TForm::SetHintsActive(bool Active) {
    if (FWindow) native::SetHintsActive(FWindow.get(), Active);
}

std::string TForm::HintAt(std::int32_t x, std::int32_t y) const {
    // The topmost control decides alone: if it shows no hint, one beneath it isn't asked.
    const TControl* c = ControlAt(x, y);
    return c && c->ShowHint ? c->Hint : std::string();
}

// A control under the point takes the press even if it has no handler; the form's OnMouseDown
// hears only of presses beside the controls. The control gets picture pixels from its own corner:
// at scale 2, x = 51 on a control with Left 20 arrives as 25 - 20 = 5. The form gets window pixels
// unchanged.
void TForm::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
    if (TControl* c = ControlAt(x, y)) {
        if (c->OnMouseDown)
            c->OnMouseDown(c, button, shift, FloorDiv(x, FPixelScale) - c->Left(), FloorDiv(y, FPixelScale) - c->Top());
        if (auto* label = dynamic_cast<TLabel*>(c); label && label->OnClick && button == TMouseButton::mbLeft)
            label->OnClick(label);
    } else if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TForm::ContextPopup(std::int32_t screenX, std::int32_t screenY) {
    if (PopupMenu) PopupMenu->Popup(screenX, screenY);
}
