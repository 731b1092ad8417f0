#include <QHelpEvent>
#include <QToolTip>

#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace qt {

// Qt asks for the text once the mouse has rested, as the system's tooltip does.
bool HintEvent(TNativeWindow& w, QHelpEvent& e) {
    const std::string hint =
        w.hintsActive && !w.form->ClickThrough() ? w.form->HintAt(e.pos().x(), e.pos().y()) : std::string();
    if (hint.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(e.globalPos(), Text(hint), w.widget.get());
    return true;
}

}  // namespace qt

namespace native {

void HideHint(TNativeWindow* w) {
    if (w) QToolTip::hideText();
}

void SetHintsActive(TNativeWindow* w, bool active) {
    if (!w) return;
    w->hintsActive = active;
    if (!active) QToolTip::hideText();
}

}  // namespace native
