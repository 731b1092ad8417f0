/*
 * Decides which folders the program uses and makes folders on request. Folders set by a test win;
 * otherwise a settings file in the working folder outranks one beside the program.
 */
#include "platform/Folders.h"

#include <filesystem>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

TProgramFolders ProgramFolders(const std::string& Program, const std::string& SettingsFileName) {
    if (const auto& set = Headless::M().folders) return *set;
    if (FileExists(JoinPath(".", SettingsFileName))) return {};
    const std::string folder = ExtractFilePath(Program);
    // A program name without a path gives no folder to search, so it gets the default answer too.
    if (folder.empty() || !FileExists(folder + SettingsFileName)) return {};
    return {folder, folder};
}

void ForceDirectories(const std::string& Dir) {
    Headless::Record("ForceDirectories " + Dir);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(Dir), ec);
    // A folder that already exists is no error.
    if (ec) throw EOSError("Can't make the folder \"" + Dir + "\": " + ec.message());
}

namespace Headless {
void SetProgramFolders(const TProgramFolders& folders) { M().folders = folders; }
}  // namespace Headless
