#include "platform/win32/Win.h"

#include "platform/AutoStart.h"

#include "platform/FileSystem.h"
#include "platform/win32/ShellLink.h"
#include "platform/win32/StartupLink.h"

// The shortcut component, kept from call to call: a shortcut written after a Target keeps the
// arguments, description, hot key, icon and show state that Target read.
struct TNativeAutoStart {
    TShellLink Link{nullptr};
};

void TNativeAutoStartDeleter::operator()(TNativeAutoStart* a) const { delete a; }

TAutoStart::TAutoStart(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeAutoStart) {
    FNative->Link.Name = "ShellLink1";
    FNative->Link.IconIndex = 0;
    FNative->Link.HotKey = 0;
    FNative->Link.WindowState = TWindowState::wsNormal;
}

const TAutoStartWords& TAutoStart::Words() { return WindowsAutoStartWords; }

std::string TAutoStart::Location() { return StartupLinkPath(); }

bool TAutoStart::IsOn() { return FileExists(Location()); }

void TAutoStart::On(const std::string& Program, const std::string& Folder) {
    TShellLink& link = FNative->Link;
    link.LinkFile = Location();
    link.ProgramFile = Program;
    link.WorkingDirectory = Folder;
    link.Write();
}

bool TAutoStart::Off() { return DeleteFile(Location()); }

TAutoStartTarget TAutoStart::Target() {
    TShellLink& link = FNative->Link;
    link.LinkFile = Location();
    link.Read();
    return {link.ProgramFile, link.WorkingDirectory};
}
