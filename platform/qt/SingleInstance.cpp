#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/Forms.h"

// One start per user and display. The first holds a lock on a file, which the kernel lets go
// however the process ends, and answers on a local socket beside it; a socket file left by a
// killed first start is removed by the next one that gets the lock.
struct TNativeInstance {
    int lock = -1;
    QPointer<QLocalServer> server;  // the application's: it goes with the application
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
    delete native->server.data();
    if (native->lock >= 0) ::close(native->lock);
}

// A later start ends at once and never makes an application: plain POSIX, no event loop.
bool TSingleInstance::AskFirstToShowMenu() const {
    const std::string& path = Native(FHandle)->socket;
    sockaddr_un addr{};
    if (path.size() >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    static const char request[] = "show menu\n";
    const bool sent = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                      ::send(s, request, sizeof request - 1, MSG_NOSIGNAL) == ssize_t(sizeof request - 1);
    ::close(s);
    return sent;
}

// The server is made here, not with the lock: its notifiers need the application, which the
// first start makes only once it knows it is the first.
void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
    TNativeInstance* native = Native(FHandle);
    if (!FFirst || native->server) return;
    QLocalServer::removeServer(QString::fromStdString(native->socket));
    native->server = new QLocalServer(QCoreApplication::instance());
    native->server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(native->server, &QLocalServer::newConnection, [this, server = native->server.data()] {
        while (QLocalSocket* later = server->nextPendingConnection()) {
            // The request may be in before its connection is taken, or come with its end. The
            // menu runs an event loop of its own, in which the connection may go: it opens from
            // the main loop, not from within the socket's signal.
            const auto read = [this, later, server] {
                if (later->bytesAvailable() && later->readAll().contains("show menu"))
                    QMetaObject::invokeMethod(
                        server, [this] { ShowMenuAsked(); }, Qt::QueuedConnection);
            };
            QObject::connect(later, &QLocalSocket::readyRead, read);
            QObject::connect(later, &QLocalSocket::disconnected, [later, read] {
                read();
                later->deleteLater();
            });
            read();
        }
    });
    native->server->listen(QString::fromStdString(native->socket));
}
