/*
 * Works out folders from the strings and the file check it is handed, so it reads no environment
 * itself. Both functions return nullopt when nothing fits.
 */
#include "platform/Folders.h"

#include <vector>

namespace Folders {

// A relative or empty XdgConfigHome is ignored in favour of Home.
std::optional<std::string> ConfigHome(const char* XdgConfigHome, const char* Home) {
    if (XdgConfigHome && XdgConfigHome[0] == '/') return std::string(XdgConfigHome);
    if (Home && Home[0] == '/') {
        std::string home = Home;
        while (home.size() > 1 && home.back() == '/') home.pop_back();
        // A Home of "/" gives "/.config", not "//.config".
        return (home == "/" ? "" : home) + "/.config";
    }
    return std::nullopt;
}

std::optional<std::string> ShippedFolderOf(const std::string& Program, const std::string& SettingsFileName,
                                           const std::function<bool(const std::string&)>& FileExists) {
    const std::size_t slash = Program.find_last_of('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string bin = Program.substr(0, slash);
    const std::vector<std::string> candidates = {bin + "/../share/" + ProgramName, bin, bin + "/data", bin + "/../data",
                                                 bin + "/../../data"};
    // Order decides: the first candidate holding the settings file wins, and its ".." parts are
    // left unresolved.
    for (const std::string& folder : candidates)
        if (FileExists(folder + "/" + SettingsFileName)) return folder;
    return std::nullopt;
}

}  // namespace Folders
