/*
 * Runs a form as a modal dialog. RunModal makes its window application-modal, sets the tab order,
 * and processes events until the form has a result, is hidden, or the program is terminating.
 * Meanwhile a TDialogKeys filter on the application sees key presses before the controls do.
 * CenterFormWindow places a form in the middle of the primary screen's free area.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

bool Ended(const TForm& form) {
    return form.ModalResult() != mrNone || !form.Visible() || (Application && Application->Terminated());
}

// The window itself counts as inside; a null object doesn't.
bool Inside(const QObject* o, const QWidget* window) {
    for (; o; o = o->parent())
        if (o == window) return true;
    return false;
}

// The modal form's keys before its controls see them: the form's preview, then Enter for the
// focused or the default button and Escape for closing, as a dialog manager does.
class TDialogKeys : public QObject {
public:
    explicit TDialogKeys(TForm& form) : FForm(form) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* widget = reinterpret_cast<QWidget*>(FForm.Handle());
        // The filter sits on the application and sees keys for other windows too; those pass
        // untouched.
        if (!Inside(o, widget)) return false;
        auto& k = static_cast<QKeyEvent&>(*e);
        TKey key = qt::PortableKey(k.key(), k.modifiers());
        if (key == 0) return false;
        bool swallowed = false;
        qt::Guarded([&] {
            // The preview comes first, so a form can keep Enter or Escape for itself. Enter that
            // finds no button goes on to the focused control.
            if (FForm.PreviewKeyDown(key, qt::Shift(k.modifiers(), Qt::NoButton))) {
                swallowed = true;
            } else if (key == vkReturn) {
                swallowed = PressEnterButton(widget);
            } else if (key == vkEscape) {
                FForm.Close();
                swallowed = true;
            }
        });
        return swallowed;
    }

private:
    bool PressEnterButton(QWidget* widget) {
        // A focused button wins over the default one, so Enter on Cancel presses Cancel.
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (focused && Inside(focused, widget)) {
            focused->click();
            return true;
        }
        for (QPushButton* b : widget->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible()) {
                b->click();
                return true;
            }
        return false;
    }
    TForm& FForm;
};

// Qt walks the controls in the order it is told: TabOrder.
void SetTabOrder(const TForm& form) {
    std::vector<TWinControl*> controls;
    for (TControl* c : form.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->NativeControl()) controls.push_back(w);
    // Being stable, the sort keeps controls with equal TabOrder in the form's own order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    // Each control is linked to the one before it, hence the start at 1; with fewer than two there
    // is nothing to link.
    for (std::size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(qt::ControlWidget(*controls[i - 1]->NativeControl()),
                             qt::ControlWidget(*controls[i]->NativeControl()));
    for (TWinControl* c : controls)
        if (c->Visible()) {
            c->SetFocus();
            break;
        }
}

}  // namespace

namespace native {

void RunModal(TForm& form) {
    qt::ReleaseCapture();
    auto* widget = reinterpret_cast<QWidget*>(form.Handle());
    // Taken before the dialog is activated, or it would name the dialog itself.
    const THandle previous = qt::ActiveWindow();
    if (!widget->isModal()) {
        // Qt takes a window's modality when it maps it.
        const bool shown = widget->isVisible();
        widget->hide();
        widget->setWindowModality(Qt::ApplicationModal);
        if (shown) widget->show();
    }
    widget->raise();
    widget->activateWindow();
    SetTabOrder(form);
    TDialogKeys keys(form);
    // Qt asks the latest filter first, so a dialog opened from another one handles its keys before
    // the outer filter.
    qApp->installEventFilter(&keys);
    while (!Ended(form)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&keys);
    if (previous && previous != qt::OwnWindowId(*widget)) qt::ActivateOtherWindow(previous);
    // A form that was hidden or cut short by termination has no result yet; the caller gets
    // mrCancel instead of mrNone.
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

void CenterFormWindow(TNativeWindow* w) {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect work = s->availableGeometry();
    TForm& form = *w->form;
    // Half the spare room goes on each side: a form 400 wide in an area 1920 wide from 0 lands at
    // 760. Adding the area's own corner keeps clear of panels at the left or top.
    form.SetBounds(work.left() + (work.width() - form.Width()) / 2, work.top() + (work.height() - form.Height()) / 2,
                   form.Width(), form.Height());
}

}  // namespace native
