#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Menus.h"
#include "platform/Native.h"

void TNativeWindowDeleter::operator()(TNativeWindow* w) const { native::DestroyFormWindow(w); }

TForm::TForm(TComponent* AOwner) : TComponent(AOwner) {}

TForm::~TForm() {
    // Controls go first: they unregister from this form as they are destroyed.
    DestroyComponents();
    FWindow.reset();
}

void TForm::RemoveControl(TControl* c) { std::erase(FControls, c); }

THandle TForm::Handle() {
    if (!FWindow) {
        FWindow.reset(native::CreateFormWindow(*this));
        native::SetFormBounds(FWindow.get(), FBounds);
    }
    return native::FormHandle(FWindow.get());
}

void TForm::SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    const TRect r{l, t, l + w, t + h};
    if (r == FBounds) return;
    const bool resized = r.Width() != FBounds.Width() || r.Height() != FBounds.Height();
    FBounds = r;
    if (resized) FSurface.Resize(r.Width(), r.Height());
    if (FWindow) native::SetFormBounds(FWindow.get(), FBounds);
    if (resized) InvalidateRect(FSurface.Bounds());
}

void TForm::Show() {
    if (FVisible) return;
    Handle();
    for (TControl* c : FControls)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
    native::ShowApplicationWindow(Application ? Application->Title : Caption);
    if (Position == TPosition::poDesktopCenter) native::CenterFormWindow(FWindow.get());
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
    if (FModal) return mrNone;  // already open: the tray menu can ask for it again meanwhile
    // Showing a form shows the application's window; a program that had hidden it (to keep
    // out of the taskbar) gets it hidden again when the dialog closes.
    const bool applicationShown = native::ApplicationWindowVisible();
    FModalResult = mrNone;
    FModal = true;
    Show();
    native::RunModal(*this);
    FModal = false;
    Hide();
    if (!applicationShown) native::HideApplicationWindow();
    return FModalResult;
}

void TForm::Hide() {
    if (!FVisible) return;
    FVisible = false;
    if (FWindow) native::SetFormVisible(FWindow.get(), false);
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    if (FModal) {
        if (FModalResult == mrNone) FModalResult = mrCancel;
    } else if (Application && Application->MainForm == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::Dispatch(TMessage& Message) { DefaultHandler(Message); }

void TForm::DefaultHandler(TMessage& Message) { native::FormDefaultHandler(*this, Message); }

void TForm::DoCreate() {
    try {
        if (OnCreate) OnCreate(this);
    } catch (const std::exception& e) {
        if (Application) Application->ShowException(e);
    }
}

void TForm::InvalidateRect(const TRect& r) {
    const TRect a = r.Intersect(FSurface.Bounds());
    if (a.IsEmpty() || !FWindow) return;
    native::InvalidateFormRect(FWindow.get(), a);
}

void TForm::PaintRect(const TRect& r) {
    const TRect clip = r.Intersect(FSurface.Bounds());
    if (clip.IsEmpty()) return;
    FSurface.FillRect(clip, Color == clNone ? clBlack : native::SystemColor(Color));
    for (const TControl* c : FControls) {
        if (!c->Visible() || !c->IsGraphic()) continue;
        const TRect part = clip.Intersect(c->BoundsRect());
        if (!part.IsEmpty()) c->Paint(FSurface, part);
    }
}

TControl* TForm::ControlAt(std::int32_t x, std::int32_t y) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if ((*it)->HitTest(x, y)) return *it;
    return nullptr;
}

std::string TForm::HintAt(std::int32_t x, std::int32_t y) const {
    const TControl* c = ControlAt(x, y);
    return c && c->ShowHint ? c->Hint : std::string();
}

void TForm::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
    if (TControl* c = ControlAt(x, y)) {
        if (c->OnMouseDown) c->OnMouseDown(c, button, shift, x - c->Left(), y - c->Top());
    } else if (OnMouseDown) {
        OnMouseDown(this, button, shift, x, y);
    }
}

void TForm::ContextPopup(std::int32_t screenX, std::int32_t screenY) {
    if (PopupMenu) PopupMenu->Popup(screenX, screenY);
}
