#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

TNativeWindow*& Captured() {
    static TNativeWindow* captured = nullptr;
    return captured;
}

}  // namespace

namespace qt {

void ReportException(const std::exception& e) noexcept {
    try {
        if (Application) {
            Application->ShowException(e);
        } else {
            EnsureApplication();
            QMessageBox::critical(nullptr, "Error", QString::fromLocal8Bit(e.what()));
        }
    } catch (...) {
        // The report itself failed (no memory for its text, say): there is nobody left to tell.
    }
}

TShiftState Shift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

void ReleaseCapture() {
    if (TNativeWindow* w = Captured()) native::SetMouseCapture(w, false);
}

}  // namespace qt

namespace native {

// As the system does, the window that loses the mouse is told so.
void SetMouseCapture(TNativeWindow* w, bool capture) {
    TNativeWindow*& had = Captured();
    if (capture == (had == w)) return;
    if (had) {
        had->widget->releaseMouse();
        had->captured = false;
    }
    TNativeWindow* loser = capture ? had : w;
    had = capture ? w : nullptr;
    if (capture) {
        w->widget->grabMouse();
        w->captured = true;
    }
    if (loser) qt::Guarded([loser] { loser->form->CaptureLost(); });
}

TPoint DragDistance() {
    qt::EnsureApplication();
    const int d = QGuiApplication::styleHints()->startDragDistance();
    return {d, d};
}

std::vector<TRect> MonitorWorkAreas() {
    qt::EnsureApplication();
    std::vector<TRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect a = s->availableGeometry();
        const TRect r{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
        if (s == primary)
            areas.insert(areas.begin(), r);
        else
            areas.push_back(r);
    }
    return areas;
}

// The screen showing most of r, else the one under its middle, else the primary one.
static const QScreen* ScreenShowing(const TRect& r) {
    qt::EnsureApplication();
    const QRect want(r.Left, r.Top, r.Width(), r.Height());
    const QScreen* best = QGuiApplication::screenAt(want.center());
    long long most = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect o = s->geometry().intersected(want);
        const long long area = o.isEmpty() ? 0 : (long long)o.width() * o.height();
        if (area > most) {
            most = area;
            best = s;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

// The screen's own dots per inch, as Xft.dpi or the server reports them: the face's whole
// factor follows them.
std::int32_t MonitorDpi(const TRect& r) {
    const QScreen* screen = ScreenShowing(r);
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? static_cast<std::int32_t>(dpi + 0.5) : 96;
}

TRect MonitorRect(const TRect& r) {
    const QScreen* screen = ScreenShowing(r);
    if (!screen) return DesktopRect();
    const QRect g = screen->geometry();
    return TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

}  // namespace native

// The window manager's idea of the active window, through Qt's own connection to the X server.
namespace qt {

// Asked at every move of the cursor: kept for as long as the application that has it.
xcb_connection_t* XConnection() {
    static QPointer<QCoreApplication> askedOf;
    static xcb_connection_t* connection = nullptr;
    if (!askedOf || askedOf != qApp) {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        connection = x11 ? x11->connection() : nullptr;
        askedOf = qApp;
    }
    return connection;
}

xcb_window_t XRoot(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t XAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

THandle ActiveWindow() {
    xcb_connection_t* c = XConnection();
    if (!c) return 0;
    const xcb_atom_t active = XAtom(c, "_NET_ACTIVE_WINDOW");
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, XRoot(c), active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    THandle window = 0;
    if (r && xcb_get_property_value_length(r) >= 4)
        window = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    return window;
}

THandle OwnWindowId(QWidget& widget) { return static_cast<THandle>(widget.winId()); }

// Before the window is mapped: Qt keeps the states it does not know when it adds its own.
void SkipTaskbar(QWidget& widget) {
    xcb_connection_t* c = XConnection();
    if (!c) return;
    const xcb_atom_t states[] = {XAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"), XAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(widget.winId()), XAtom(c, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(c);
}

// As a pager asks: the window manager gives the window the focus even though no click of its own came.
void ActivateOtherWindow(THandle window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = static_cast<xcb_window_t>(window);
    m.type = XAtom(c, "_NET_ACTIVE_WINDOW");
    m.data.data32[0] = 2;
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, XRoot(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c);
}

}  // namespace qt

// The cursor through XInput2's raw motion on the root window, which comes for every move of the
// pointer wherever it is: one query of the pointer follows, at most every 20 ms, and nothing
// runs while the cursor rests.
namespace {

constexpr int CoalesceMs = 20;

class TRawMotion : public QAbstractNativeEventFilter {
public:
    // Why raw motion can't be had, or nothing once it is watched.
    std::optional<std::string> Start(std::function<void()> moved) {
        FMoved = std::move(moved);
        if (FSelected) return std::nullopt;
        if (QGuiApplication::platformName() != "xcb")
            return "the platform is " + QGuiApplication::platformName().toStdString() + ", not X11";
        if (std::getenv("WAYLAND_DISPLAY")) return "under Wayland the X server sees the pointer only over X11 windows";
        xcb_connection_t* c = qt::XConnection();
        if (!c) return "no connection to the X server";
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_input_id);
        if (!ext || !ext->present) return "the X server has no XInput extension";
        FOpcode = ext->major_opcode;
        // Qt has negotiated XInput 2 on this connection already (asking again is an error) and
        // holds the all-devices mask of the root window: the master devices' is ours.
        if (!Select(c, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION)) return "the X server refused raw motion events";
        Install();
        if (!FTimed) {
            FQuiet.setSingleShot(true);
            FQuiet.setTimerType(Qt::PreciseTimer);
            QObject::connect(&FQuiet, &QTimer::timeout, [this] { Look(); });
            // A move made by another program (a warp) comes as no raw motion: look again when
            // the focus moves.
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this] { Requery(); });
            FTimed = true;
        }
        FSelected = true;
        // The first position comes as the poll's would: from the event loop, a moment later.
        QTimer::singleShot(0, [this] { Requery(); });
        return std::nullopt;
    }

    void Stop() {
        if (!FSelected) return;
        if (xcb_connection_t* c = qt::XConnection()) Select(c, 0);
        FSelected = false;
        FQuiet.stop();
    }

    void Requery() {
        if (FSelected) Moved();
    }

    void ListenToWindows(std::function<void(const xcb_generic_event_t&)> heard) {
        FWindowEvents = std::move(heard);
        if (FWindowEvents) Install();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (FWindowEvents) FWindowEvents(*e);
        if (!FSelected) return false;
        if ((e->response_type & 0x7F) != XCB_GE_GENERIC) return false;
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (ge->extension != FOpcode || ge->event_type != XCB_INPUT_RAW_MOTION) return false;
        Moved();
        return false;  // Qt may want it too
    }

private:
    void Install() {
        if (std::exchange(FInstalled, true)) return;
        qApp->installNativeEventFilter(this);
    }

    static bool Select(xcb_connection_t* c, std::uint32_t bits) {
        struct {
            xcb_input_event_mask_t head;
            std::uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, bits};
        xcb_generic_error_t* error =
            xcb_request_check(c, xcb_input_xi_select_events_checked(c, qt::XRoot(c), 1, &mask.head));
        std::free(error);
        return error == nullptr;
    }

    // A move: the pointer now when the last look is 20 ms old, else once it is; a timer runs
    // only for moves that come quicker than that.
    void Moved() {
        if (FQuiet.isActive()) return;
        const qint64 since = FSince.isValid() ? FSince.elapsed() : CoalesceMs;
        if (since < CoalesceMs) {
            FQuiet.start(static_cast<int>(CoalesceMs - since));
            return;
        }
        Look();
    }

    void Look() {
        FSince.start();
        qt::Guarded([this] {
            if (FMoved) FMoved();
        });
    }

    std::function<void()> FMoved;
    std::function<void(const xcb_generic_event_t&)> FWindowEvents;
    std::uint8_t FOpcode = 0;
    bool FSelected = false, FInstalled = false, FTimed = false;
    QTimer FQuiet;
    QElapsedTimer FSince;
};

TRawMotion& RawMotion() {
    static TRawMotion* motion = new TRawMotion;  // lives as long as Qt's connection
    return *motion;
}

}  // namespace

namespace qt {

void CursorMayHaveMoved() { RawMotion().Requery(); }

void ListenToWindows(std::function<void(const xcb_generic_event_t&)> heard) {
    EnsureApplication();
    RawMotion().ListenToWindows(std::move(heard));
}

}  // namespace qt

namespace native {

bool WatchCursor(std::function<void()> Moved) {
    qt::EnsureApplication();
    const std::optional<std::string> why = RawMotion().Start(std::move(Moved));
    if (!why) return true;
    static bool told = false;
    if (!std::exchange(told, true))
        std::fprintf(stderr, "blinkwood-divo: %s; the cursor is read every %d ms instead\n", why->c_str(), CoalesceMs);
    return false;
}

void UnwatchCursor() { RawMotion().Stop(); }

}  // namespace native
