/*
 * Puts each TForm on the screen as a Qt top-level widget. Qt's paint, mouse, key and close events
 * go through qt::Guarded into the form's own methods, while the native functions let the form
 * create, place, show, layer and activate its widget. TNativeWindow joins the two: it points at
 * the form and owns the widget. CreateFormWindow must come before the other calls, and
 * DestroyFormWindow ends what it returned.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

// A borderless form on top of everything (the face) never takes the keyboard from the user's
// window on a click, and shows in neither the taskbar nor the task switcher.
bool Unfocusable(const TForm& form) {
    // Both conditions count: a dialog that stays on top still takes the focus. The window flags
    // and the taskbar both ask here, so that they agree.
    return form.BorderStyle == TBorderStyle::bsNone && form.FormStyle == TFormStyle::fsStayOnTop;
}

Qt::WindowFlags FlagsOf(const TForm& form) {
    Qt::WindowFlags flags;
    // CustomizeWindowHint drops Qt's default decorations, which leaves a dialog only the title and
    // the close button named here. Any other border style gives a frameless tool window.
    if (form.BorderStyle == TBorderStyle::bsDialog)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                Qt::MSWindowsFixedSizeDialogHint;
    else
        flags = Qt::Tool | Qt::FramelessWindowHint;
    if (form.FormStyle == TFormStyle::fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (Unfocusable(form)) flags |= Qt::WindowDoesNotAcceptFocus;
    // Read once, at creation; a later change goes through SetFormLayering.
    if (form.ClickThrough()) flags |= Qt::WindowTransparentForInput;
    return flags;
}

TMouseButton ButtonOf(Qt::MouseButton b) {
    if (b == Qt::RightButton) return TMouseButton::mbRight;
    if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
    // Whatever is neither right nor middle comes out as left, so a caller must first turn other
    // buttons away with KnownButton.
    return TMouseButton::mbLeft;
}

bool KnownButton(Qt::MouseButton b) { return b == Qt::LeftButton || b == Qt::RightButton || b == Qt::MiddleButton; }

TPoint Local(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    return {p.x(), p.y()};
}

// Monitors come, go or change size: each form is told, as Windows tells every window. A
// change of the monitor's dots per inch comes as the DPI change, with the bounds as they are.
void WatchScreens(TNativeWindow& w) {
    TForm* form = w.form;
    // The widget is the context of each connection, so Qt drops them when the widget goes. The
    // handlers hold a bare pointer to the form, which must therefore outlive its widget.
    QWidget* context = w.widget.get();
    const auto changed = [form] { qt::Guarded([form] { form->DisplayChange(); }); };
    const auto watch = [form, context, changed](QScreen* s) {
        QObject::connect(s, &QScreen::geometryChanged, context, changed);
        QObject::connect(s, &QScreen::availableGeometryChanged, context, changed);
        QObject::connect(s, &QScreen::logicalDotsPerInchChanged, context, [form](qreal dpi) {
            // Adding 0.5 before the cast rounds to the nearest whole number: 95.6 gives 96, not
            // 95.
            qt::Guarded([form, dpi] { form->DpiChange(static_cast<int>(dpi + 0.5), form->BoundsRect()); });
        });
    };
    for (QScreen* s : QGuiApplication::screens()) watch(s);
    // The handler keeps its own copy of watch, so that a monitor plugged in later is followed like
    // those present at the start.
    QObject::connect(qApp, &QGuiApplication::screenAdded, context, [watch, changed](QScreen* s) {
        watch(s);
        changed();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, context, changed);
}

}  // namespace

// The form must already be set in native, since the title is read from it here.
TFormWidget::TFormWidget(TNativeWindow& native, Qt::WindowFlags flags) : QWidget(nullptr, flags), FNative(native) {
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Neither a click nor Tab gives the widget the focus; ActivateForm sets it explicitly.
    setFocusPolicy(Qt::NoFocus);
    // A window that is never active still shows its hints.
    if (flags & Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_AlwaysShowToolTips);
    }
    setWindowTitle(qt::Text(native.form->Caption));
}

bool TFormWidget::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::ToolTip:
            return qt::HintEvent(FNative, static_cast<QHelpEvent&>(*e));
        case QEvent::Enter:
        case QEvent::Leave:
            qt::CursorMayHaveMoved();
            break;
        default:
            break;
    }
    return QWidget::event(e);
}

void TFormWidget::paintEvent(QPaintEvent* e) {
    TForm& form = *FNative.form;
    qt::Guarded([&] {
        QPainter painter(this);
        const TSurface& surface = form.Surface();
        for (const QRect& q : e->region()) {
            // The right and bottom edges are exclusive, so they come from the width and height: 5
            // pixels from 10 give 10 to 15, where QRect::right() would say 14.
            const TRect r =
                TRect{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()}.Intersect(surface.Bounds());
            if (r.IsEmpty()) continue;
            form.PaintRect(r);
            // The surface's pixels have no alpha: the copy is opaque, as Qt's format must be.
            if (FPart.width() < r.Width() || FPart.height() < r.Height())
                FPart = QImage(std::max(FPart.width(), r.Width()), std::max(FPart.height(), r.Height()),
                               QImage::Format_RGB32);
            // FPart only grows and is kept between paints: a 200 x 50 one asked for 100 x 80
            // becomes 200 x 80. Only its top left corner of r's size is fresh, hence the source
            // rectangle given to drawImage.
            for (std::int32_t y = 0; y < r.Height(); ++y) {
                const std::uint32_t* from = surface.Row(r.Top + y) + r.Left;
                auto* to = reinterpret_cast<std::uint32_t*>(FPart.scanLine(y));
                for (std::int32_t x = 0; x < r.Width(); ++x) to[x] = from[x] | 0xFF000000u;
            }
            painter.drawImage(QPoint(r.Left, r.Top), FPart, QRect(0, 0, r.Width(), r.Height()));
            if (!qt::HasLabelsIn(form, r)) continue;
            painter.save();
            // A label may reach beyond r. Unclipped, its smoothed text would be drawn again over
            // pixels not copied afresh, and its edges would thicken.
            painter.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
            qt::DrawLabels(form, painter, r);
            painter.restore();
        }
    });
}

void TFormWidget::mousePressEvent(QMouseEvent* e) {
    // A side button would otherwise reach the form as a left press.
    if (!KnownButton(e->button())) return;
    const TPoint p = Local(*e);
    qt::Guarded(
        [&] { FNative.form->MouseDown(ButtonOf(e->button()), qt::Shift(e->modifiers(), e->buttons()), p.x, p.y); });
}

// A double click comes as a press.
void TFormWidget::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TFormWidget::mouseReleaseEvent(QMouseEvent* e) {
    const TPoint p = Local(*e);
    qt::Guarded([&] {
        if (e->button() == Qt::LeftButton)
            FNative.form->MouseUp(TMouseButton::mbLeft, qt::Shift(e->modifiers(), e->buttons()), p.x, p.y);
        // The context menu comes with the right button's release, as on Windows.
        if (e->button() == Qt::RightButton) {
            // The popup gets screen coordinates, unlike MouseUp, which gets the widget's own.
            const QPoint at = e->globalPosition().toPoint();
            FNative.form->ContextPopup(at.x(), at.y());
        }
    });
}

void TFormWidget::mouseMoveEvent(QMouseEvent* e) {
    const TPoint p = Local(*e);
    qt::Guarded([&] { FNative.form->MouseMove(qt::Shift(e->modifiers(), e->buttons()), p.x, p.y); });
}

void TFormWidget::keyPressEvent(QKeyEvent* e) {
    TKey key = qt::PortableKey(e->key(), e->modifiers());
    bool swallowed = false;
    if (key != 0) qt::Guarded([&] { swallowed = FNative.form->KeyDown(key, qt::Shift(e->modifiers(), Qt::NoButton)); });
    if (!swallowed) QWidget::keyPressEvent(e);
}

// An accepted close event would make Qt hide the widget without the form knowing.
void TFormWidget::closeEvent(QCloseEvent* e) {
    // The form decides whether and how it closes.
    e->ignore();
    qt::Guarded([&] { FNative.form->CloseRequest(); });
}

// From the keyboard (the menu key); the mouse's comes with the release.
void TFormWidget::contextMenuEvent(QContextMenuEvent* e) {
    if (e->reason() != QContextMenuEvent::Keyboard) return;
    qt::Guarded([&] { FNative.form->ContextPopupFromKeyboard(); });
}

namespace native {

// The order matters: a widget needs the application, its constructor reads the form's caption, and
// the screen watch needs the widget. The caller owns the result until DestroyFormWindow.
TNativeWindow* CreateFormWindow(TForm& form) {
    qt::EnsureApplication();
    auto w = std::make_unique<TNativeWindow>();
    w->form = &form;
    w->widget = std::make_unique<TFormWidget>(*w, FlagsOf(form));
    // Dividing by 255.0 keeps the fraction: 51 gives 0.2.
    if (form.AlphaBlend() < 255) w->widget->setWindowOpacity(form.AlphaBlend() / 255.0);
    if (Unfocusable(form)) qt::SkipTaskbar(*w->widget);
    WatchScreens(*w);
    return w.release();
}

void DestroyFormWindow(TNativeWindow* w) {
    if (!w) return;
    // The grab is let go while the widget still exists; the delete takes the widget with it.
    if (w->captured) w->widget->releaseMouse();
    delete w;
}

// The handle is the widget's address, not a window system's id; RunModal casts it back to a
// QWidget.
THandle FormHandle(const TNativeWindow* w) { return reinterpret_cast<THandle>(w->widget.get()); }

// The bounds' size is the client area's, which a dialog's frame surrounds.
TPoint FormClientOrigin(TNativeWindow* w) {
    const QPoint p = w->widget->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
}

void SetFormBounds(TNativeWindow* w, const TRect& r) {
    QWidget& widget = *w->widget;
    // The fixed size goes first: setGeometry would otherwise be held to the earlier one.
    if (w->form->BorderStyle == TBorderStyle::bsDialog) widget.setFixedSize(r.Width(), r.Height());
    widget.setGeometry(r.Left, r.Top, r.Width(), r.Height());
}

void SetFormVisible(TNativeWindow* w, bool visible) {
    QWidget& widget = *w->widget;
    // A caption changed since creation reaches the title here, on showing and hiding alike.
    widget.setWindowTitle(qt::Text(w->form->Caption));
    if (!visible) {
        widget.hide();
        return;
    }
    // Where the form says, not where the window manager would put a new window.
    const TRect r = w->form->BoundsRect();
    widget.setGeometry(r.Left, r.Top, r.Width(), r.Height());
    widget.show();
    if (w->form->BorderStyle == TBorderStyle::bsDialog) {
        widget.raise();
        widget.activateWindow();
    }
}

void SetFormLayering(TNativeWindow* w) {
    QWidget& widget = *w->widget;
    widget.setWindowOpacity(w->form->AlphaBlend() / 255.0);
    // Changing a widget's flag hides a window already shown, so once there is a QWindow the flag
    // is set on that instead.
    if (QWindow* window = widget.windowHandle())
        window->setFlag(Qt::WindowTransparentForInput, w->form->ClickThrough());
    else
        widget.setWindowFlag(Qt::WindowTransparentForInput, w->form->ClickThrough());
    if (w->form->ClickThrough()) native::HideHint(w);
}

void BringFormToFront(TNativeWindow* w) {
    QWidget& widget = *w->widget;
    if (widget.isMinimized()) widget.showNormal();
    if (!widget.isVisible()) widget.show();
    widget.raise();
    widget.activateWindow();
}

THandle ActivateForm(TNativeWindow* w) {
    QWidget& widget = *w->widget;
    // Read before the form is activated, as afterwards it would be the form itself. Zero is
    // returned when the form was already active, which leaves RestoreForeground nothing to
    // activate.
    const THandle previous = qt::ActiveWindow();
    if (QWindow* window = widget.windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    widget.raise();
    widget.activateWindow();
    widget.setFocus();
    return previous == qt::OwnWindowId(widget) ? 0 : previous;
}

void RestoreForeground(THandle previous) {
    // ActivateForm lifts the flag on the QWindow alone, so the widget's own flags still tell which
    // forms refuse the focus. Those get it back before the other window is activated.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TFormWidget*>(top))
            if (form->windowFlags() & Qt::WindowDoesNotAcceptFocus)
                if (QWindow* window = form->windowHandle()) window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    if (previous) qt::ActivateOtherWindow(previous);
}

// Only asks for a repaint: Qt merges such requests and calls paintEvent from the event loop.
void InvalidateFormRect(TNativeWindow* w, const TRect& r) { w->widget->update(r.Left, r.Top, r.Width(), r.Height()); }

bool PaintFormRectNow(TNativeWindow*, const TRect&) { return false; }

}  // namespace native
