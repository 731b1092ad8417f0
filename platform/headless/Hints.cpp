#include "platform/Forms.h"
#include "platform/headless/State.h"

namespace Headless {

// The hint window shows the text under the cursor, as the system's tooltip asks for it.
void MouseMoved(TNativeWindow& w, std::int32_t x, std::int32_t y) { w.hint = w.form->HintAt(x, y); }

std::string ShownHint(const TForm& form) {
    const TNativeWindow* w = form.NativeWindow();
    return w ? w->hint : std::string();
}

}  // namespace Headless
