#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

namespace Headless {

// The hint window shows the text under the cursor, as the system's tooltip asks for it.
void MouseMoved(TNativeWindow& w, std::int32_t x, std::int32_t y) {
    w.hint = w.hintsActive ? w.form->HintAt(x, y) : std::string();
}

std::string ShownHint(const TForm& form) {
    const TNativeWindow* w = form.NativeWindow();
    return w ? w->hint : std::string();
}

}  // namespace Headless

namespace native {

void HideHint(TNativeWindow* w) {
    if (w) w->hint.clear();
}

void SetHintsActive(TNativeWindow* w, bool active) {
    if (!w) return;
    w->hintsActive = active;
    if (!active) w->hint.clear();
}

}  // namespace native
