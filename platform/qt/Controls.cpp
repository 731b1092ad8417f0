/*
 * Stands a Qt widget behind each of the toolkit's controls and keeps the two in step.
 * CreateControl picks the widget by the control's type and wires its signals; from then on
 * UpdateControl pushes bounds, text, font, state and visibility to the widget, while clicks,
 * slider moves and typing go back through the signal handlers. The toolkit's control holds the
 * truth: after a click the widget is set again from it. Pushing state blocks the widget's signals,
 * so a change made by the program does not return as one made by the user.
 */
#include "platform/Controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <memory>

#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

struct TNativeControl {
    TWinControl* control = nullptr;
    std::unique_ptr<QWidget> widget;
    std::string text;  // what the system's control was last given
    // Empty until the first UpdateControl, so the first font is set whatever it is.
    std::optional<TFont> fontGiven;
};

namespace {

// A control without text, such as a track bar, gives an empty string, which equals the initial
// record in TNativeControl, so SetText is not called for it.
std::string TextOf(const TWinControl& control) {
    if (const auto* b = dynamic_cast<const TButton*>(&control)) return b->Caption;
    if (const auto* r = dynamic_cast<const TRadioButton*>(&control)) return r->Caption;
    if (const auto* k = dynamic_cast<const TCheckBox*>(&control)) return k->Caption;
    if (const auto* e = dynamic_cast<const TEdit*>(&control)) return e->Text();
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) return m->Lines.Text();
    return std::string();
}

// A caption's "&" marks its access key, as Qt's does.
void SetText(QWidget& w, const QString& text) {
    if (auto* b = qobject_cast<QAbstractButton*>(&w)) b->setText(text);
    if (auto* e = qobject_cast<QLineEdit*>(&w)) e->setText(text);
    if (auto* m = qobject_cast<QPlainTextEdit*>(&w)) m->setPlainText(text);
}

// The check state, the range and the typing limit, which the system keeps apart from the text.
void UpdateState(QWidget& w, const TWinControl& control) {
    // QSlider emits valueChanged for setRange and setValue too; unblocked, that would reach
    // UserChanged as if the user had moved the slider.
    const QSignalBlocker quiet(&w);
    if (const auto* r = dynamic_cast<const TRadioButton*>(&control))
        static_cast<QRadioButton&>(w).setChecked(r->Checked());
    if (const auto* k = dynamic_cast<const TCheckBox*>(&control)) static_cast<QCheckBox&>(w).setChecked(k->Checked());
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) static_cast<QPlainTextEdit&>(w).setReadOnly(m->ReadOnly);
    if (const auto* t = dynamic_cast<const TTrackBar*>(&control)) {
        auto& slider = static_cast<QSlider&>(w);
        // The range goes first because QSlider clamps a value to its present range: with 0 to 99
        // still set, a position of 150 would end as 99.
        slider.setRange(t->Min(), t->Max());
        slider.setValue(t->Position());
    }
    // A MaxLength of 0 or less means no limit of its own and gives QLineEdit's default, 32767; a
    // MaxLength of 10 gives 10.
    if (const auto* e = dynamic_cast<const TEdit*>(&control))
        static_cast<QLineEdit&>(w).setMaxLength(e->MaxLength > 0 ? e->MaxLength : 32767);
}

// A press of the system's control: the toolkit's control decides its state, then the system's follows it.
void Clicked(TNativeControl& c) {
    // Qt has already toggled a check box or radio button when clicked arrives, so UpdateState puts
    // back the old mark if Click did not accept the change.
    qt::Guarded([&c] {
        c.control->Click();
        if (c.widget) UpdateState(*c.widget, *c.control);
    });
}

std::unique_ptr<QWidget> WidgetFor(TNativeControl& n, QWidget* parent) {
    TWinControl& control = *n.control;
    // The handlers keep this pointer, so the TNativeControl must stay at its address; it lives on
    // the heap and owns the widget, whose connections end with it.
    TNativeControl* raw = &n;
    if (const auto* b = dynamic_cast<const TButton*>(&control)) {
        auto w = std::make_unique<QPushButton>(parent);
        w->setDefault(b->Default);
        w->setAutoDefault(false);
        QObject::connect(w.get(), &QPushButton::clicked, [raw] { Clicked(*raw); });
        return w;
    }
    // With auto-exclusion on, Qt would also refuse to uncheck the marked button of a group, which
    // UpdateState has to be able to do.
    if (dynamic_cast<const TRadioButton*>(&control)) {
        auto w = std::make_unique<QRadioButton>(parent);
        w->setAutoExclusive(false);  // the toolkit's radio buttons take the selection from their siblings
        QObject::connect(w.get(), &QRadioButton::clicked, [raw] { Clicked(*raw); });
        return w;
    }
    if (dynamic_cast<const TCheckBox*>(&control)) {
        auto w = std::make_unique<QCheckBox>(parent);
        QObject::connect(w.get(), &QCheckBox::clicked, [raw] { Clicked(*raw); });
        return w;
    }
    if (dynamic_cast<const TTrackBar*>(&control)) {
        auto w = std::make_unique<QSlider>(Qt::Horizontal, parent);
        w->setTickPosition(QSlider::TicksBelow);
        w->setTickInterval(8);
        w->setPageStep(8);
        QObject::connect(w.get(), &QSlider::valueChanged, [raw](int v) {
            qt::Guarded([raw, v] {
                if (auto* bar = dynamic_cast<TTrackBar*>(raw->control)) bar->UserChanged(v);
            });
        });
        return w;
    }
    if (dynamic_cast<const TEdit*>(&control)) {
        auto w = std::make_unique<QLineEdit>(parent);
        QObject::connect(w.get(), &QLineEdit::textEdited, [raw](const QString& text) {
            qt::Guarded([raw, &text] {
                auto* edit = dynamic_cast<TEdit*>(raw->control);
                if (!edit) return;
                // Recorded before UserChanged, so an UpdateControl that finds this same text in
                // the control leaves the line edit and its cursor alone.
                raw->text = qt::Bytes(text);
                edit->UserChanged(raw->text);
            });
        });
        return w;
    }
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) {
        auto w = std::make_unique<QPlainTextEdit>(parent);
        w->setLineWrapMode(m->WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        w->setVerticalScrollBarPolicy(m->VerticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w->setHorizontalScrollBarPolicy(m->WordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        return w;
    }
    throw Exception("The control " + control.Name + " has no system control to stand for it");
}

}  // namespace

namespace qt {

QWidget* ControlWidget(TNativeControl& c) { return c.widget.get(); }

}  // namespace qt

namespace native {

// The caller owns the result and gives it back to DestroyControl. That must happen before the
// parent's widget is deleted, because a Qt parent deletes its children and the unique_ptr would
// then delete this one again.
TNativeControl* CreateControl(TWinControl& control, TNativeWindow* parent) {
    auto n = std::make_unique<TNativeControl>();
    n->control = &control;
    n->widget = WidgetFor(*n, parent->widget.get());
    n->widget->setFocusPolicy(Qt::StrongFocus);
    // An explicit hide keeps the widget from appearing along with its parent before UpdateControl
    // has placed and filled it.
    n->widget->hide();
    return n.release();
}

void DestroyControl(TNativeControl* c) { delete c; }

void UpdateControl(TNativeControl* c, TWinControl& control) {
    QWidget& w = *c->widget;
    const TRect b = control.BoundsRect();
    w.setGeometry(b.Left, b.Top, b.Width(), b.Height());
    // Setting a text again would move the cursor and drop the selection, so only a real difference
    // is passed on.
    if (std::string text = TextOf(control); text != c->text) {
        const QSignalBlocker quiet(&w);
        SetText(w, qt::Text(text));
        c->text = std::move(text);
    }
    if (c->fontGiven != control.Font) {
        w.setFont(qt::FontOf(control.Font));
        c->fontGiven = control.Font;
    }
    UpdateState(w, control);
    // isVisibleTo ignores whether the form itself is shown; isVisible would be false for every
    // control of a hidden form.
    if (control.Visible() != w.isVisibleTo(w.parentWidget())) w.setVisible(control.Visible());
}

void FocusControl(TNativeControl* c) { c->widget->setFocus(Qt::OtherFocusReason); }
bool ControlFocused(const TNativeControl* c) { return c->widget->hasFocus(); }

}  // namespace native
