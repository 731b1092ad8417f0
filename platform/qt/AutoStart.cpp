#include "platform/AutoStart.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/DesktopEntry.h"
#include "platform/Exception.h"
#include "platform/Folders.h"

// An XDG autostart entry, which the desktop reads at log-on: $XDG_CONFIG_HOME/autostart.
struct TNativeAutoStart {
    std::string LastRead;  // what Target read, kept by the next On
};

void TNativeAutoStartDeleter::operator()(TNativeAutoStart* a) const { delete a; }

namespace {

std::optional<std::string> ReadEntry(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A new file beside the old one, renamed over it: the desktop never reads half an entry.
bool WriteEntry(const std::string& path, const std::string& text) {
    const std::string temp = path + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    const int e = errno;
    ::close(fd);
    if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = written ? errno : e;
        ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    return true;
}

}  // namespace

TAutoStart::TAutoStart(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeAutoStart) {}

std::string TAutoStart::Location() {
    const auto config = Folders::ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return config ? *config + "/autostart/" + Folders::ProgramName + ".desktop" : std::string();
}

bool TAutoStart::IsOn() {
    const std::string path = Location();
    if (path.empty()) return false;
    const auto text = ReadEntry(path);
    return text && !DesktopEntry::Read(*text).Off;
}

// Failures go unreported here, as the shortcut's writing on Windows: IsOn tells.
void TAutoStart::On(const std::string& Program, const std::string& Folder) {
    const std::string path = Location();
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        errno = ec.value();
        return;
    }
    WriteEntry(path, DesktopEntry::Text(Program, Folder, FNative->LastRead));
}

bool TAutoStart::Off() {
    const std::string path = Location();
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

TAutoStartTarget TAutoStart::Target() {
    const std::string path = Location();
    const auto text = ReadEntry(path);
    if (!text) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno));
    FNative->LastRead = *text;
    const DesktopEntry::TEntry e = DesktopEntry::Read(*text);
    return {e.Program, e.Folder};
}
