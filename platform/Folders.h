#pragma once
#include <functional>
#include <optional>
#include <string>

// Where the program keeps its files. On Windows both are one folder, the program's (or the
// working folder); on Linux the user's settings live apart from what the package installed.
struct TProgramFolders {
    // The user's settings file, added pictures and everything the program writes; empty: the
    // working folder as it is.
    std::string Settings;
    // What ships: the settings file a first start copies and the faces found by number there;
    // empty where Settings is apart but nothing shipped was found.
    std::string Shipped;
    // Whether Settings is a folder of its own, made and merged with Shipped at the start.
    bool Apart() const { return !Settings.empty() && Settings != Shipped; }
};

// Program: the running program's file. SettingsFileName: the file by which a folder with
// settings in it is known.
TProgramFolders ProgramFolders(const std::string& Program, const std::string& SettingsFileName);
// Makes the folder and any folder above it that is missing; raises EOSError naming the folder
// and the system's reason when it can't.
void ForceDirectories(const std::string& Dir);

// The rules, the same on every system, for the backends that keep the files apart.
namespace Folders {
// The program's folder name under the user's configuration and the shared data folders.
inline const std::string ProgramName = "blinkwood-divo";
// $XDG_CONFIG_HOME when it is an absolute path; otherwise (unset, empty, relative) $HOME/.config.
// Nothing when neither gives an absolute path.
std::optional<std::string> ConfigHome(const char* XdgConfigHome, const char* Home);
// The shipped folder of the program at Program (an absolute path): <prefix>/share/<ProgramName>
// as installed, else in a build tree the program's folder, or a data folder beside it or up to
// two folders above it; the first that holds SettingsFileName. Nothing when none does.
std::optional<std::string> ShippedFolderOf(const std::string& Program, const std::string& SettingsFileName,
                                           const std::function<bool(const std::string&)>& FileExists);
}  // namespace Folders
