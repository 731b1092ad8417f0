// The least Qt 6 program of the face's kind, for the benchmark to compare with: one shaped,
// frameless, topmost window with two pupils that follow the cursor, a tray icon and a menu.
// The cursor comes from XInput2 raw motion on the root window, each event followed by one
// pointer query, at most one every 20 ms; nothing runs while the cursor rests.
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace {

// With these sizes a pupil's centre can move 10 pixels sideways and 13 up or down from its eye's
// centre.
constexpr int Side = 160, EyeW = 36, EyeH = 44, PupW = 10, PupH = 12;
const QPoint Eyes[2] = {{48, 64}, {112, 64}};

// The face window, which also filters the application's native X events. Raw motion reaches
// nativeEventFilter, which calls Query at once or through FPending; Query moves the pupils and
// asks for a repaint of what changed. Listen must be called once the application runs on X11, or
// no motion arrives.
class TFace : public QWidget, public QAbstractNativeEventFilter {
public:
    TFace() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(Side, Side);
        // The mask cuts the square window to a disc, so its corners are neither drawn nor
        // clickable.
        setMask(QRegion(0, 0, Side, Side, QRegion::Ellipse));
        FPending.setSingleShot(true);
        connect(&FPending, &QTimer::timeout, this, [this] { Query(); });
        FMenu.addAction("Exit", qApp, &QApplication::quit);
        // Started here so that elapsed() has a valid start before the first Query restarts it.
        FSince.start();
    }

    void Listen() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        // The interface is null when Qt runs on a platform other than X11.
        if (!x11) std::exit(2);
        FConnection = x11->connection();
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const xcb_query_extension_reply_t* xi = xcb_get_extension_data(FConnection, &xcb_input_id);
        if (!xi || !xi->present) std::exit(3);
        // The server assigns this number at run time; the filter needs it to tell XInput events
        // from other generic events.
        FOpcode = xi->major_opcode;
        // Master devices: Qt holds the all-devices mask of the root window for itself.
        struct {
            // The mask word must follow the head directly, as the request reads it from there; the
            // 1 in the head is the count of such words.
            xcb_input_event_mask_t head;
            uint32_t mask;
        } m{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
        xcb_input_xi_select_events(FConnection, FRoot, 1, &m.head);
        xcb_flush(FConnection);
        qApp->installNativeEventFilter(this);
        // Places the pupils before the first motion; until then their rectangles are empty.
        Query();
    }

    // Returns false on every path, so Qt still handles each event itself.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before the
        // comparison.
        if ((e->response_type & 0x7F) != XCB_GE_GENERIC) return false;
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (ge->extension != FOpcode || ge->event_type != XCB_INPUT_RAW_MOTION) return false;
        // While a query is waiting, further motion needs no action, because the query reads the
        // cursor's position when it runs. A motion 5 ms after the last query starts a 15 ms timer,
        // and those that follow within it are covered by it.
        if (!FPending.isActive()) {
            const qint64 since = FSince.elapsed();
            if (since >= 20)
                Query();
            else
                FPending.start(int(20 - since));
        }
        return false;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF, 0xE9, 0x9A));
        for (int i = 0; i < 2; ++i) {
            p.setBrush(Qt::white);
            p.setPen(Qt::black);
            p.drawEllipse(Eyes[i], EyeW / 2, EyeH / 2);
            p.fillRect(FPupils[i], Qt::black);
        }
    }
    void contextMenuEvent(QContextMenuEvent* e) override { FMenu.popup(e->globalPos()); }

private:
    void Query() {
        // Restarted before the request, so a failed query also counts towards the 20 ms spacing.
        FSince.restart();
        xcb_query_pointer_reply_t* r =
            xcb_query_pointer_reply(FConnection, xcb_query_pointer(FConnection, FRoot), nullptr);
        // Without a reply the pupils stay where they were.
        if (!r) return;
        const QPoint cursor(r->root_x, r->root_y);
        // The reply is allocated by xcb and belongs to the caller.
        std::free(r);
        for (int i = 0; i < 2; ++i) {
            const QPoint centre = pos() + Eyes[i];
            // Each axis is clamped by itself. A cursor 200 pixels right of the left eye's centre
            // gives dx = 10, so the pupil's left edge is 48 + 10 - 5 = 53.
            const int dx = std::clamp(cursor.x() - centre.x(), -(EyeW - PupW) / 2 + 3, (EyeW - PupW) / 2 - 3);
            const int dy = std::clamp(cursor.y() - centre.y(), -(EyeH - PupH) / 2 + 3, (EyeH - PupH) / 2 - 3);
            const QRect pupil(Eyes[i].x() + dx - PupW / 2, Eyes[i].y() + dy - PupH / 2, PupW, PupH);
            if (pupil == FPupils[i]) continue;
            // Covers the old place as well as the new, or the old pupil would remain on screen. An
            // empty old rectangle adds nothing to the union.
            update(FPupils[i].united(pupil).adjusted(-1, -1, 1, 1));
            FPupils[i] = pupil;
        }
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = 0;
    uint8_t FOpcode = 0;
    QTimer FPending;
    QElapsedTimer FSince;
    QRect FPupils[2];
    QMenu FMenu;
};

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform when constructed; Listen needs the X11
    // one.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // The program ends through either Exit action, not by a window closing.
    app.setQuitOnLastWindowClosed(false);
    TFace face;
    face.move(400, 300);
    face.show();
    // Follows move, since the first Query works from the window's position.
    face.Listen();
    QPixmap icon(22, 22);
    icon.fill(QColor(0xFF, 0xE9, 0x9A));
    QSystemTrayIcon tray{QIcon(icon)};
    QMenu menu;
    menu.addAction("Exit", &app, &QApplication::quit);
    tray.setContextMenu(&menu);
    tray.show();
    return app.exec();
}
