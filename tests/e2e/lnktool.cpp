// A helper for the e2e runs: reads or changes a shortcut file through the shell, as the
// program's own component does.
//   lnktool read FILE             prints every property, and the show command from the file's bytes
//   lnktool set FILE Key=Value... reads the shortcut, changes the named properties, writes it back
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/Application.h"
#include "platform/win32/ShellLink.h"

namespace {

int ShowCommandInFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char b[0x40] = {};
    f.read(reinterpret_cast<char*>(b), sizeof b);
    return f ? int(b[0x3C] | b[0x3D] << 8 | b[0x3E] << 16 | b[0x3F] << 24) : -1;
}

void Print(const TShellLink& l) {
    std::printf(
        "ProgramFile=%s\nWorkingDirectory=%s\nArguments=%s\nDescription=%s\nIconFile=%s\nIconIndex=%u\n"
        "HotKey=%u\nShowCmd=%d\n",
        l.ProgramFile.c_str(), l.WorkingDirectory.c_str(), l.Arguments.c_str(), l.Description.c_str(),
        l.IconFile.c_str(), unsigned(l.IconIndex), unsigned(l.HotKey), ShowCommandInFile(l.LinkFile));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: lnktool read FILE | lnktool set FILE Key=Value...\n");
        return 2;
    }
    TApplication app;
    app.Initialize();
    TShellLink* link = TComponent::Create<TShellLink>(&app);
    link->LinkFile = argv[2];
    try {
        link->Read();
        if (std::strcmp(argv[1], "set") == 0) {
            for (int i = 3; i < argc; ++i) {
                const std::string a = argv[i];
                const size_t eq = a.find('=');
                const std::string key = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
                if (key == "Arguments")
                    link->Arguments = value;
                else if (key == "Description")
                    link->Description = value;
                else if (key == "IconFile")
                    link->IconFile = value;
                else if (key == "IconIndex")
                    link->IconIndex = std::uint32_t(std::stoul(value));
                else if (key == "HotKey")
                    link->HotKey = std::uint16_t(std::stoul(value));
                else {
                    std::fprintf(stderr, "lnktool: unknown property %s\n", key.c_str());
                    return 2;
                }
            }
            link->Write();
        }
        Print(*link);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lnktool: %s\n", e.what());
        return 1;
    }
    return 0;
}
