#pragma once
// What the files of the Qt backend share.
#include <xcb/xcb.h>

#include <QFont>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Keys.h"
#include "platform/Types.h"

class TForm;
class TFormWidget;
struct TNativeWindow;

// A form's window: the events of its window as the form's, its painting from the form's surface.
class TFormWidget : public QWidget {
public:
    TFormWidget(TNativeWindow& native, Qt::WindowFlags flags);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    TNativeWindow& FNative;
    QImage FPart;  // the changed pixels on their way to the window, kept from one paint to the next
};

struct TNativeWindow {
    TForm* form = nullptr;
    std::unique_ptr<TFormWidget> widget;
    bool hintsActive = true;
    bool captured = false;  // the form asked for every mouse event
};

namespace qt {

// The one QApplication, made on first demand: the xcb platform (XWayland under Wayland) and
// physical pixels, as the face is drawn pixel for pixel.
void EnsureApplication();

// The program's 8-bit texts are Windows-1252, as the shipped files are (file names from the
// system, whole UTF-8, read as such); what the user types goes back as Windows-1252.
QString Text(const std::string& s);
std::string Bytes(const QString& s);

QColor Color(TColor c);
QFont FontOf(const TFont& font);

// The main form's window, which dialogs and menus belong to; nullptr before it has one.
QWidget* OwnerWidget();
// The pictures of an icon file (.ico) as one icon; an empty one when none can be read.
QIcon IconFromIco(const std::vector<std::uint8_t>& ico);

// Reports an error with the application's default report; nothing may escape into Qt's frames.
void ReportException(const std::exception& e) noexcept;
template <class F>
void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportException(std::runtime_error("Unexpected error of an unknown kind"));
    }
}

// The toolkit's modifier and button flags for Qt's.
TShiftState Shift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The toolkit's key code for a Qt key, 0 for one it has none for.
TKey PortableKey(int key, Qt::KeyboardModifiers modifiers);

// Draws the form's labels over the part of its window being painted.
void DrawLabels(TForm& form, QPainter& painter, const TRect& area);
bool HasLabelsIn(const TForm& form, const TRect& area);

// Shows the form's hint at the help event's point, or none; true when the event was taken.
bool HintEvent(TNativeWindow& w, QHelpEvent& e);

// The X window the window manager calls active (0 when none or unknown), a widget's own, and
// asking the window manager to make another window active.
THandle ActiveWindow();
THandle OwnWindowId(QWidget& widget);
void ActivateOtherWindow(THandle window);
// Keeps the window out of the taskbar and the pager.
void SkipTaskbar(QWidget& widget);

// The system's control that stands for one of the toolkit's.
QWidget* ControlWidget(TNativeControl& c);

// Qt's own connection to the X server (nullptr off X11), its root window, an atom by name.
xcb_connection_t* XConnection();
xcb_window_t XRoot(xcb_connection_t* c);
xcb_atom_t XAtom(xcb_connection_t* c, const char* name);
// Every event from the X server, before Qt has it, goes to this (one listener; empty for none).
void ListenToWindows(std::function<void(const xcb_generic_event_t&)> heard);

// The pointer may have moved unseen by raw motion (it entered a window of ours, a warp): look again.
void CursorMayHaveMoved();

// A mouse capture, if any form has one, is given up (a menu or a dialog takes the mouse).
void ReleaseCapture();

}  // namespace qt
