#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace native {

void RunModal(TForm& form) {
    Record("ShowModal " + form.Caption);
    if (M().modalHandler) M().modalHandler(form);
    PaintPending();
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);  // the user closed it
}

void CenterFormWindow(TNativeWindow* w) {
    const TRect r = w->form->BoundsRect();
    w->form->SetBounds((M().screen.x - r.Width()) / 2, (M().screen.y - r.Height()) / 2, r.Width(), r.Height());
}

}  // namespace native
