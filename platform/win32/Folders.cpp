#include "platform/Folders.h"

#include <filesystem>

#include "platform/Exception.h"
#include "platform/FileSystem.h"

// Started from another folder (the Run box, a shortcut with no working folder): the files
// beside the program are the ones meant. A settings file in the working folder still wins.
TProgramFolders ProgramFolders(const std::string& Program, const std::string& SettingsFileName) {
    if (FileExists(JoinPath(".", SettingsFileName))) return {};
    const std::string folder = ExtractFilePath(Program);
    if (folder.empty() || !FileExists(folder + SettingsFileName)) return {};
    return {folder, folder};
}

// Never asked for: the settings folder is the program's own.
void ForceDirectories(const std::string& Dir) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(Dir), ec);
    if (ec) throw EOSError("Can't make the folder \"" + Dir + "\": " + ec.message());
}
