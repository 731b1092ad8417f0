// The installer's helper: merges an installed folder's settings and faces with a new shipped
// set, counts the user's own faces, keeps them in a folder of their own, or removes the
// auto-start shortcut when it starts the installed copy.
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/Application.h"
#include "platform/AutoStart.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "upgrade/Upgrade.h"

namespace {

int Usage() {
    std::fputs(
        "usage: divo-upgrade merge INSTALLED SHIPPED\n"
        "       divo-upgrade count INSTALLED SHIPPED\n"
        "       divo-upgrade keep INSTALLED SHIPPED TARGET\n"
        "       divo-upgrade startup-link INSTALLED\n"
        "INSTALLED and SHIPPED are folders holding glimsy.ini and faces\\; TARGET's faces\\ must exist.\n"
        "When INSTALLED's glimsy.ini can't be read, merge leaves it and its faces as they are, putting the\n"
        "shipped set into INSTALLED\\shipped\\ (which must exist, with faces\\), and ends with 3; count prints\n"
        "\"unknown\" and ends with 3.\n",
        stderr);
    return 2;
}

void Report(const TUpgradePlan& plan) {
    for (const std::string& note : plan.Notes) std::printf("%s\n", note.c_str());
}

bool SamePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A shortcut of the same name made by another copy of the program (a zip, say) stays.
int RemoveStartupLink(const std::string& installed) {
    TAutoStart autoStart(nullptr);
    const std::string path = autoStart.Location();
    if (path.empty() || !autoStart.IsOn()) {
        std::printf("No auto-start shortcut.\n");
        return 0;
    }
    TApplication app;
    app.Initialize();
    const std::string program = autoStart.Target().Program;
    if (!SamePath(program, JoinPath(installed, "divo.exe"))) {
        std::printf("The auto-start shortcut %s starts %s, another copy: kept.\n", path.c_str(), program.c_str());
        return 0;
    }
    if (!autoStart.Off()) {
        std::fprintf(stderr, "divo-upgrade startup-link: can't delete %s\n", path.c_str());
        return 1;
    }
    std::printf("Removed the auto-start shortcut %s\n", path.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "merge" && argc == 4) {
            const TUpgradePlan plan = UpgradeFolder(argv[2], argv[3]);
            Report(plan);
            if (!plan.Unreadable.empty()) {
                std::printf(
                    "%s.\nIt was left as it is, and so were your faces: the new version's settings and faces "
                    "are in %s.\n",
                    plan.Unreadable.c_str(), JoinPath(argv[2], "shipped").c_str());
                return 3;
            }
            std::printf("Settings merged: %d shipped faces, %d of your own.\n", plan.ShippedCount,
                        int(plan.Names.size()) - plan.ShippedCount);
        } else if (command == "count" && argc == 4) {
            const auto count = CountUserFacesIn(argv[2], argv[3]);
            if (!count) {
                // It may name faces of the user's: the installer asks, and keeps all of it.
                std::printf("unknown\n");
                return 3;
            }
            std::printf("%d\n", int(*count));
        } else if (command == "keep" && argc == 5) {
            const TUpgradePlan plan = KeepUserFacesIn(argv[2], argv[3], argv[4]);
            Report(plan);
            std::printf("%d faces of your own kept in %s\n", int(plan.Names.size()), argv[4]);
        } else if (command == "startup-link" && argc == 3) {
            return RemoveStartupLink(argv[2]);
        } else {
            return Usage();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "divo-upgrade %s: %s\n", command.c_str(), e.what());
        return 1;
    } catch (const std::exception& e) {
        // The toolkit reads whole files: one beyond memory fails here, not in its own words.
        std::fprintf(stderr, "divo-upgrade %s: a settings file or picture is too large to read (%s)\n", command.c_str(),
                     e.what());
        return 1;
    }
    return 0;
}
