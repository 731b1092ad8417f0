#include "platform/qt/Backend.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/Application.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"

bool DivoEmbeddedResource(const char* name, const unsigned char** data, std::size_t* size);

namespace {

struct TApplicationState {
    // Qt's own globals may be gone by the time static objects are: one still here at exit is
    // left to the system.
    ~TApplicationState() {
        (void)icon.release();
        (void)app.release();
    }
    std::unique_ptr<QApplication> app;
    bool windowVisible = false;  // no window of its own stands for the application here
    std::unique_ptr<QIcon> icon;
};

TApplicationState& State() {
    static TApplicationState state;
    return state;
}

// Qt keeps the references: they live as long as the program.
int argc = 1;
char name[] = "blinkwood-divo";
char* argv[] = {name, nullptr};

// The session's end saves as log-off does on Windows, silently: the session manager's request
// to save, and SIGTERM or SIGHUP, which then end the program.
void SessionEnds(bool terminate) {
    qt::Guarded([] {
        if (Application && Application->MainForm) Application->MainForm->EndSession(true);
    });
    if (!terminate) return;
    if (Application) Application->Terminate();
    // As the system ends a program at log-off: a message box or Open dialog still open ends too.
    QCoreApplication::exit(0);
}

int signalPipe[2] = {-1, -1};

// Only what a signal handler may do: the event loop does the rest.
void Signalled(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

void WatchSessionEnd() {
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, [](QSessionManager&) { SessionEnds(false); });
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char drained[16];
        while (::read(signalPipe[0], drained, sizeof drained) > 0) {
        }
        SessionEnds(true);
    });
    struct sigaction action {};
    action.sa_handler = Signalled;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

namespace qt {

void EnsureApplication() {
    if (QCoreApplication::instance()) return;
    // Wayland lets no client place its window or read the cursor: XWayland does both.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    // The face's own whole factor scales it; Qt's device-pixel ratio must not.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCALE_FACTOR");
    // The face paints small rectangles: a shared-memory image would bring a completion event,
    // and a wake-up of two threads, with each of them.
    setenv("QT_XCB_NO_MITSHM", "1", 0);
    State().app = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName("blinkwood-divo");
    // The forms are laid out in the Windows fonts' metrics: Debian's fonts of the same metrics.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "Liberation Sans"});
}

// Each picture of an icon file is a BMP without its file header, twice its height: its colours,
// then one bit a pixel for what is transparent. Read by our own BMP reader: Qt's icon reader is a
// plugin, looked for and loaded at every start. A picture it can't read is left out.
QIcon IconFromIco(const std::vector<std::uint8_t>& ico) {
    const auto u16 = [&](std::size_t at) -> std::uint32_t {
        return at + 2 <= ico.size() ? std::uint32_t(ico[at] | ico[at + 1] << 8) : 0;
    };
    const auto u32 = [&](std::size_t at) -> std::uint32_t { return u16(at) | u16(at + 2) << 16; };
    QIcon icon;
    if (u16(0) != 0 || u16(2) != 1) return icon;
    for (std::uint32_t i = 0, count = u16(4); i < count; ++i) {
        const std::size_t entry = 6 + 16 * std::size_t(i);
        const std::size_t size = u32(entry + 8), at = u32(entry + 12);
        if (entry + 16 > ico.size() || at > ico.size() || size > ico.size() - at || size < 40 || u32(at) != 40)
            continue;
        const std::int32_t w = std::int32_t(u32(at + 4)), h = std::int32_t(u32(at + 8)) / 2;
        const std::uint32_t bits = u16(at + 14), used = u32(at + 32);
        if (w <= 0 || w > 256 || h <= 0 || h > 256 || bits == 0 || bits > 32) continue;
        const std::size_t palette = 4 * std::size_t(used ? used : (bits <= 8 ? 1u << bits : 0u));
        const std::size_t stride = (std::size_t(w) * bits + 31) / 32 * 4, maskStride = (std::size_t(w) + 31) / 32 * 4;
        const std::size_t pixels = 40 + palette, mask = pixels + stride * std::size_t(h);
        std::vector<std::uint8_t> bmp(14 + size);
        const auto put32 = [&](std::size_t where, std::uint32_t v) {
            for (int b = 0; b < 4; ++b) bmp[where + std::size_t(b)] = std::uint8_t(v >> (8 * b));
        };
        bmp[0] = 'B';
        bmp[1] = 'M';
        put32(2, std::uint32_t(bmp.size()));
        put32(10, std::uint32_t(14 + pixels));
        std::copy(ico.begin() + std::ptrdiff_t(at), ico.begin() + std::ptrdiff_t(at + size), bmp.begin() + 14);
        put32(14 + 8, std::uint32_t(h));
        put32(14 + 20, 0);  // the image size: the colours' alone now
        TBitmap picture;
        try {
            picture = DecodeBmp(bmp.data(), bmp.size(), "the program's icon");
        } catch (const Exception&) {
            continue;
        }
        // A 32-bit picture says how opaque each pixel is itself; the others have the mask.
        const bool masked = bits < 32 && mask + maskStride * std::size_t(h) <= size;
        QImage image(w, h, QImage::Format_ARGB32);
        for (std::int32_t y = 0; y < h; ++y) {
            const std::size_t up = std::size_t(h - 1 - y);
            const std::uint8_t* row = ico.data() + at + mask + maskStride * up;
            const std::uint8_t* colours = ico.data() + at + pixels + stride * up;
            auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint32_t rgb = picture.Pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] & 0xFFFFFFu;
                if (bits == 32)
                    to[x] = rgb | std::uint32_t(colours[4 * x + 3]) << 24;
                else
                    to[x] = masked && (row[x / 8] >> (7 - x % 8) & 1) ? 0u : rgb | 0xFF000000u;
            }
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QWidget* OwnerWidget() {
    if (Application && Application->MainForm && Application->MainForm->HandleAllocated())
        return reinterpret_cast<QWidget*>(Application->MainForm->Handle());
    return nullptr;
}

}  // namespace qt

namespace native {

bool InitializeApplication() {
    qt::EnsureApplication();
    WatchSessionEnd();
    return true;
}

// The forms have gone with the application's components; Qt goes after them.
void FinalizeApplication(bool initialized) {
    if (!initialized) return;
    State().icon.reset();
    State().app.reset();
}

THandle ApplicationHandle() { return reinterpret_cast<THandle>(State().app.get()); }

void ShowApplicationWindow(const std::string&) { State().windowVisible = true; }
bool ApplicationWindowVisible() { return State().windowVisible; }
bool HideApplicationWindow() { return std::exchange(State().windowVisible, false); }

THandle ApplicationIcon() {
    qt::EnsureApplication();
    TApplicationState& s = State();
    if (!s.icon) {
        QIcon icon;
        try {
            icon = qt::IconFromIco(LoadResourceBytes("divo"));
        } catch (const Exception&) {
            // Then the system's own icon for a program.
        }
        s.icon = std::make_unique<QIcon>(icon.isNull() ? QIcon::fromTheme("application-x-executable") : icon);
    }
    return reinterpret_cast<THandle>(s.icon.get());
}

std::string ExeName() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw EOSError("Can't read the program's file name: " + ec.message());
    return self.string();
}

void RunMessageLoop(TApplication& app) {
    qt::EnsureApplication();
    while (!app.Terminated()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// An event of no meaning: a waiting loop returns and looks at the terminate flag.
void WakeMessageLoop() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void ProcessMessages() {
    qt::EnsureApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int MessageBox(const std::string& text, const std::string& caption, TMessageKind kind, TMessageButtons buttons) {
    qt::EnsureApplication();
    qt::ReleaseCapture();
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
        case TMessageKind::Plain:
            break;
        case TMessageKind::Error:
            icon = QMessageBox::Critical;
            break;
        case TMessageKind::Information:
            icon = QMessageBox::Information;
            break;
        case TMessageKind::Question:
            icon = QMessageBox::Question;
            break;
    }
    const QMessageBox::StandardButtons offered =
        buttons == TMessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(icon, qt::Text(caption), qt::Text(text), offered, qt::OwnerWidget());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setDefaultButton(buttons == TMessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return mrOk;
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        default:
            // Closed with its close box or Escape: a question's answer is no.
            return buttons == TMessageButtons::YesNo ? mrNo : mrOk;
    }
}

TPoint ScreenSize() {
    qt::EnsureApplication();
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return {0, 0};
    return {s->geometry().width(), s->geometry().height()};
}

TRect DesktopRect() {
    qt::EnsureApplication();
    QRect all;
    for (const QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
    return {all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
}

// One round trip to the X server, where QCursor's asks about every screen besides.
TPoint CursorPos() {
    qt::EnsureApplication();
    if (xcb_connection_t* c = qt::XConnection()) {
        xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, qt::XRoot(c)), nullptr);
        const bool here = r && r->same_screen;
        const TPoint p = here ? TPoint{r->root_x, r->root_y} : TPoint{};
        std::free(r);
        if (here) return p;
    }
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

// The work runs without the event loop: the busy cursor shows until it is done.
void ShowBusyCursor(bool busy) {
    qt::EnsureApplication();
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::vector<std::uint8_t> LoadResourceBytes(const std::string& name) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!DivoEmbeddedResource(name.c_str(), &data, &size)) throw EFOpenError("Resource " + name + " not found");
    return std::vector<std::uint8_t>(data, data + size);
}

// Only reached when the cursor is polled (no XInput2): then the resting check is all there is.
void ReportMouseMoves(bool) {}

}  // namespace native
