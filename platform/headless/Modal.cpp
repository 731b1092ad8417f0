#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace {

// As the real loop does: the keyboard to the first visible control in TabOrder.
void FocusFirstControl(const TForm& form) {
    TWinControl* first = nullptr;
    for (TControl* c : form.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->Visible() && w->NativeControl())
            if (!first || w->TabOrder < first->TabOrder) first = w;
    if (first) first->SetFocus();
}

}  // namespace

namespace native {

void RunModal(TForm& form) {
    Record("ShowModal " + form.Caption);
    FocusFirstControl(form);
    if (M().modalHandler) M().modalHandler(form);
    PaintPending();
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);  // the user closed it
}

void CenterFormWindow(TNativeWindow* w) {
    const TRect r = w->form->BoundsRect();
    w->form->SetBounds((M().screen.x - r.Width()) / 2, (M().screen.y - r.Height()) / 2, r.Width(), r.Height());
}

}  // namespace native
