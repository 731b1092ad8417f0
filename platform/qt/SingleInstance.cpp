#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <memory>

#include "platform/Forms.h"

// One start per user and display. The first holds a lock on a file, which the kernel lets go
// however the process ends, and answers on a local socket beside it; a socket file left by a
// killed first start is removed by the next one that gets the lock.
struct TNativeInstance {
    int lock = -1;
    std::unique_ptr<QLocalServer> server;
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
    if (FFirst) {
        QLocalServer::removeServer(QString::fromStdString(native->socket));
        native->server = std::make_unique<QLocalServer>();
        native->server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(native->server.get(), &QLocalServer::newConnection, [this, server = native->server.get()] {
            while (QLocalSocket* later = server->nextPendingConnection()) {
                // The request may be in before its connection is taken, or come with its end.
                const auto read = [this, later] {
                    if (later->bytesAvailable() && later->readAll().contains("show menu")) ShowMenuAsked();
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
    FHandle = reinterpret_cast<THandle>(native.release());
}

TSingleInstance::~TSingleInstance() {
    std::unique_ptr<TNativeInstance> native(Native(FHandle));
    if (native->server) {
        native->server->close();
        native->server.reset();
    }
    if (native->lock >= 0) ::close(native->lock);
}

bool TSingleInstance::AskFirstToShowMenu() const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(Native(FHandle)->socket));
    if (!socket.waitForConnected(1000)) return false;
    socket.write("show menu\n");
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
}
