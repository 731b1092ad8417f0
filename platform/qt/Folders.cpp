#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>

#include "platform/Exception.h"

namespace fs = std::filesystem;

namespace {
// The program as the kernel started it: a name found through PATH has no folder of its own.
std::string AbsoluteProgram(const std::string& Program) {
    if (!Program.empty() && Program.front() == '/') return Program;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? Program : self.string();
}
}  // namespace

TProgramFolders ProgramFolders(const std::string& Program, const std::string& SettingsFileName) {
    const auto config = Folders::ConfigHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const auto shipped = Folders::ShippedFolderOf(AbsoluteProgram(Program), SettingsFileName, [](const std::string& f) {
        std::error_code ec;
        return fs::is_regular_file(f, ec);
    });
    // Without a home there is nowhere to keep settings: the working folder as it is. Without
    // shipped files there is nothing to start from, but what is written still goes to the home's.
    if (!config) return {};
    const std::string settings = fs::path(*config).append(Folders::ProgramName).lexically_normal().string();
    if (!shipped) return {settings, ""};
    std::error_code ec;
    const fs::path data = fs::weakly_canonical(*shipped, ec);
    return {settings, ec ? *shipped : data.string()};
}

void ForceDirectories(const std::string& Dir) {
    std::error_code ec;
    fs::create_directories(Dir, ec);
    if (ec) throw EOSError("Can't make the folder \"" + Dir + "\": " + ec.message());
}
