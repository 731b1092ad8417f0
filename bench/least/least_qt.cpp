// The least Qt 6 program of the kind: one shaped window on top with two pupils that follow the
// pointer through XInput2 raw motion (one query at most every 20 ms), and a tray icon. The
// benchmark builds it to measure blinkwood-divo beside it.
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace {

class TEyes : public QWidget {
public:
    TEyes() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
        setWindowTitle("least");
        setGeometry(200, 150, 100, 60);
        setMask(QRegion(0, 0, 100, 60, QRegion::Ellipse));
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    void Look() {
        const QPoint p = QCursor::pos();
        if (p == FLast) return;
        FLast = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        for (const int cx : {30, 70}) {
            const QPoint centre = mapToGlobal(QPoint(cx, 30));
            const double dx = FLast.x() - centre.x(), dy = FLast.y() - centre.y();
            const double d = std::max(1.0, std::hypot(dx, dy));
            painter.setBrush(Qt::black);
            painter.drawEllipse(QPointF(cx + 10 * dx / d, 30 + 10 * dy / d), 5, 5);
        }
    }

private:
    QPoint FLast;
};

class TRaw : public QAbstractNativeEventFilter {
public:
    explicit TRaw(TEyes& eyes) : FEyes(eyes) {
        FQuiet.setSingleShot(true);
        FQuiet.setInterval(20);
        QObject::connect(&FQuiet, &QTimer::timeout, [this] {
            if (FAgain) Moved();
        });
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11->connection();
        FOpcode = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
        struct {
            xcb_input_event_mask_t head;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_MOTION};
        xcb_input_xi_select_events(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 1, &mask.head);
        xcb_flush(c);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_ge_generic_event_t*>(message);
        if ((e->response_type & 0x7F) == XCB_GE_GENERIC && e->extension == FOpcode &&
            e->event_type == XCB_INPUT_RAW_MOTION)
            Moved();
        return false;
    }

private:
    void Moved() {
        FAgain = FQuiet.isActive();
        if (FAgain) return;
        FQuiet.start();
        FEyes.Look();
    }
    TEyes& FEyes;
    QTimer FQuiet;
    uint8_t FOpcode = 0;
    bool FAgain = false;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    QApplication app(argc, argv);
    TEyes eyes;
    QPixmap icon(16, 16);
    icon.fill(Qt::yellow);
    QSystemTrayIcon tray{QIcon(icon)};
    tray.show();
    TRaw raw(eyes);
    app.installNativeEventFilter(&raw);
    eyes.show();
    return QApplication::exec();
}
