#include "shortcut/StartupLink.h"

#include "platform/Registry.h"
#include "platform/ShellLinkObject.h"
#include "platform/WinConst.h"

namespace {
const std::string ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
const std::string LinkName = "\\Blinkwood Divo.LNK";
}  // namespace

std::string StartupLinkPath() {
    std::string folder;
    {
        TRegistry registry;
        registry.RootKey = HKEY_CURRENT_USER;
        registry.OpenKey(ShellFoldersKey, false);
        folder = registry.ReadString("Startup");
    }
    // Without a folder the shortcut would land in the root of the current drive.
    if (folder.empty()) folder = KnownStartupFolder().value_or(std::string());
    return folder.empty() ? std::string() : folder + LinkName;
}
