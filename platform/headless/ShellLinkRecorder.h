#pragma once
// Test controls of the headless shell-link object. Its calls go to Headless::Log() in order,
// among the other calls of the program:
//   "CoCreateInstance CLSID_ShellLink 5 IUnknown", "QueryInterface IShellLinkA",
//   "IShellLinkA::GetArguments 256", "IShellLinkA::SetArguments \"-x\"",
//   "IShellLinkA::SetIconLocation \"a.ico\" 3", "IShellLinkA::GetPath 256 2",
//   "IPersistFile::Load \"C:\\x.lnk\" 0", "IPersistFile::Save \"C:\\x.lnk\" 0", "Release IPersistFile".
// A saved link is a file of its own at its path (so FileExists and DeleteFile see it), which a
// later Load reads back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Headless {

// What a shortcut file holds, as the shell reports it.
struct TLinkContents {
    std::string Arguments;
    std::string Description;
    std::string IconFile;
    int IconIndex = 0;
    std::string Path;
    std::string WorkingDirectory;
    std::uint16_t HotKey = 0;
    int ShowCmd = 1;
    bool operator==(const TLinkContents&) const = default;
};

namespace ShellLinks {

// Every switch off and the Startup folder back to its default; Headless::Reset() does it too.
void Reset();
// The shell-link entries of Headless::Log(), in order.
std::vector<std::string> Calls();

// CoCreateInstance fails with "Class not registered".
void FailCreate(bool fail);
// The query for this interface ("IShellLinkA" or "IPersistFile") fails; "" for none.
void FailInterface(const std::string& name);
// The named get call ("GetArguments", "GetDescription", "GetIconLocation", "GetPath",
// "GetWorkingDirectory") fails without touching the caller's buffer; "" for none.
void FailGet(const std::string& method);
// Save fails and writes nothing.
void FailSave(bool fail);

// Writes a shortcut file as the shell would save it; its folder must exist.
void WriteLink(const std::string& path, const TLinkContents& contents);
// What the shortcut file at path holds; nothing when it is missing or no shortcut.
std::optional<TLinkContents> ReadLink(const std::string& path);

// What the shell reports as the user's Startup folder; nothing: the shell cannot say.
void SetStartupFolder(std::optional<std::string> folder);
inline const std::string DefaultStartupFolder =
    "C:\\Users\\Divo\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";

}  // namespace ShellLinks
}  // namespace Headless
