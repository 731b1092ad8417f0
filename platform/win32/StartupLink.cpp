#include "platform/win32/StartupLink.h"

#include "platform/win32/Registry.h"
#include "platform/win32/ShellLinkObject.h"

namespace {
const std::string ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
const std::string LinkName = "\\Blinkwood Divo.LNK";
}  // namespace

std::string StartupLinkPath() {
    std::string folder;
    {
        TRegistry registry;  // the current user's
        registry.OpenKey(ShellFoldersKey, false);
        folder = registry.ReadString("Startup");
    }
    // Without a folder the shortcut would land in the root of the current drive.
    if (folder.empty()) folder = KnownStartupFolder().value_or(std::string());
    return folder.empty() ? std::string() : folder + LinkName;
}
