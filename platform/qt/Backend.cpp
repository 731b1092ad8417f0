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
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/Application.h"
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
        QPixmap picture;
        try {
            const std::vector<std::uint8_t> bytes = LoadResourceBytes("divo");
            picture.loadFromData(bytes.data(), static_cast<uint>(bytes.size()), "ICO");
        } catch (const Exception&) {
            // Then the system's own icon for a program.
        }
        s.icon =
            std::make_unique<QIcon>(picture.isNull() ? QIcon::fromTheme("application-x-executable") : QIcon(picture));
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
