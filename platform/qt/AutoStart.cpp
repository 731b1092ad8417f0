#include "platform/AutoStart.h"

#include <cstdlib>
#include <vector>

#include "platform/DesktopEntry.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

// An XDG autostart entry, which the desktop reads at log-on: $XDG_CONFIG_HOME/autostart.
struct TNativeAutoStart {
    std::string LastRead;  // what Target read, kept by the next On
};

void TNativeAutoStartDeleter::operator()(TNativeAutoStart* a) const { delete a; }

namespace {
std::string ReadEntry(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

TAutoStart::TAutoStart(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeAutoStart) {}

// The access key is the Windows one: a habit carries over, and it clashes with nothing.
const TAutoStartWords& TAutoStart::Words() {
    static const TAutoStartWords words{"Start at &login",
                                       "Can't find the autostart folder: neither XDG_CONFIG_HOME nor HOME names one",
                                       "autostart entry"};
    return words;
}

std::string TAutoStart::Location() {
    const auto config = Folders::ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    return config ? *config + "/autostart/" + Folders::ProgramName + ".desktop" : std::string();
}

// An entry the desktop can't read starts nothing either.
bool TAutoStart::IsOn() {
    const std::string path = Location();
    if (path.empty() || !FileExists(path)) return false;
    try {
        return !DesktopEntry::Read(ReadEntry(path)).Off;
    } catch (const EFOpenError&) {
        return false;
    }
}

// Failures go unreported here, as the shortcut's writing on Windows: IsOn tells.
void TAutoStart::On(const std::string& Program, const std::string& Folder) {
    const std::string path = Location();
    if (path.empty()) return;
    try {
        ForceDirectories(ExtractFilePath(path));
        ReplaceFileContents(path, DesktopEntry::Text(Program, Folder, FNative->LastRead));
    } catch (const EOSError&) {
    }
}

bool TAutoStart::Off() {
    const std::string path = Location();
    return !path.empty() && DeleteFile(path);
}

TAutoStartTarget TAutoStart::Target() {
    FNative->LastRead = ReadEntry(Location());
    const DesktopEntry::TEntry e = DesktopEntry::Read(FNative->LastRead);
    return {e.Program, e.Folder};
}
