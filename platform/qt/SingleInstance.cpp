#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/Forms.h"

// One start per user and display. The first holds a lock on a file, which the kernel lets go
// however the process ends, and answers on a local socket beside it, which only the user may
// reach; a socket file left by a killed first start is removed by the next one that gets the
// lock. Plain sockets watched by the event loop: Qt's network module would cost every start
// the loading of a dozen libraries.
struct TNativeInstance {
    int lock = -1;
    int listening = -1;
    QPointer<QSocketNotifier> notifier;  // the application's: it goes with the application
    std::string socket;
};

namespace {

// The user's own runtime folder where there is one; /tmp with the user in the name otherwise.
std::string SocketPath(const std::string& name) {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string base = name;
    for (char& c : base)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '-');
    for (char& c : display)
        if (c == '/' || c == ':') c = '_';
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) : "/tmp";
    return folder + "/" + base + "-" + std::to_string(::getuid()) + "-display" + display + ".socket";
}

TNativeInstance* Native(THandle h) { return reinterpret_cast<TNativeInstance*>(h); }

bool Address(const std::string& path, sockaddr_un& addr) {
    if (path.size() >= sizeof addr.sun_path) return false;
    addr = {};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

constexpr char Request[] = "show menu\n";

// A later start's connection: its request read as it comes, and the connection closed once the
// request is in, it ends, or it sends more than any request is long.
void Hear(int connection, QObject* context, const std::function<void()>& asked) {
    auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, context);
    auto heard = std::make_shared<std::string>();
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier, connection, heard, asked] {
        char part[64];
        const ssize_t n = ::recv(connection, part, sizeof part, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n > 0) heard->append(part, size_t(n));
        const bool whole = heard->find(Request) != std::string::npos;
        if (!whole && n > 0 && heard->size() < sizeof Request) return;
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(connection);
        // The menu runs an event loop of its own: it opens from the main loop.
        if (whole) QMetaObject::invokeMethod(notifier->parent(), asked, Qt::QueuedConnection);
    });
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& Name, const std::string& WindowClassName)
    : FName(Name), FWindowClassName(WindowClassName) {
    auto native = std::make_unique<TNativeInstance>();
    native->socket = SocketPath(Name);
    native->lock = ::open((native->socket + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock to hold (a folder it can't write), the program runs rather than not at all.
    FFirst = native->lock < 0 || ::flock(native->lock, LOCK_EX | LOCK_NB) == 0;
    FHandle = reinterpret_cast<THandle>(native.release());
}

TSingleInstance::~TSingleInstance() {
    std::unique_ptr<TNativeInstance> native(Native(FHandle));
    delete native->notifier.data();
    if (native->listening >= 0) {
        ::close(native->listening);
        ::unlink(native->socket.c_str());
    }
    if (native->lock >= 0) ::close(native->lock);
}

// A later start ends at once and never makes an application: plain POSIX, no event loop.
bool TSingleInstance::AskFirstToShowMenu() const {
    sockaddr_un addr;
    if (!Address(Native(FHandle)->socket, addr)) return false;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const bool sent = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                      ::send(s, Request, sizeof Request - 1, MSG_NOSIGNAL) == ssize_t(sizeof Request - 1);
    ::close(s);
    return sent;
}

// The socket is made here, not with the lock: its notifier needs the application, which the
// first start makes only once it knows it is the first.
void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
    TNativeInstance* native = Native(FHandle);
    sockaddr_un addr;
    if (!FFirst || native->listening >= 0 || !Address(native->socket, addr)) return;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return;
    // The lock is ours: a socket file there is a killed first start's.
    ::unlink(native->socket.c_str());
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(native->socket.c_str(), 0600) != 0 ||
        ::listen(s, 4) != 0) {
        ::close(s);
        return;
    }
    native->listening = s;
    native->notifier = new QSocketNotifier(s, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(native->notifier, &QSocketNotifier::activated, [this, s, context = native->notifier.data()] {
        int later;
        while ((later = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
            Hear(later, context, [this] { ShowMenuAsked(); });
    });
}
