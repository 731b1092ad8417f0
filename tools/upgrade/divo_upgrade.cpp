// The installer's helper: merges an installed folder's settings and faces with a new shipped
// set (or brings back the faces an uninstall kept), counts the user's own faces, keeps them in a folder of their own,
// or removes the auto-start shortcut when it starts the installed copy.
#include <cctype>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/Application.h"
#include "platform/AutoStart.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
#include "upgrade/Upgrade.h"

namespace {

int Usage() {
    std::fputs(
        "usage: divo-upgrade merge INSTALLED SHIPPED [--from KEPT]\n"
        "       divo-upgrade count INSTALLED SHIPPED\n"
        "       divo-upgrade keep INSTALLED SHIPPED TARGET\n"
        "       divo-upgrade startup-link INSTALLED\n"
        "INSTALLED and SHIPPED are folders holding glimsy.ini and faces\\; TARGET's faces\\ must exist.\n"
        "When INSTALLED's glimsy.ini can't be read, merge leaves it and its faces as they are, putting the\n"
        "shipped set into INSTALLED\\shipped\\ (which must exist, with faces\\), and ends with 3; count prints\n"
        "\"unknown\" and ends with 3.\n"
        "With --from, INSTALLED has no glimsy.ini yet: the faces KEPT holds (a folder an uninstall kept)\n"
        "are merged in as an upgrade merges INSTALLED's own; KEPT is only read. A KEPT whose glimsy.ini\n"
        "can't be read ends with 4, and one that can't be merged with 1: INSTALLED is then left without\n"
        "a glimsy.ini.\n",
        stderr);
    return 2;
}

void Report(const TUpgradePlan& plan) {
    for (const std::string& note : plan.Notes) std::printf("%s\n", note.c_str());
}

std::string Picture(const std::string& folder, std::int32_t n) {
    return JoinPath(JoinPath(folder, "faces"), std::to_string(n) + ".bmp");
}

// The kept folder as an earlier install of INSTALLED: its settings file and the user's pictures
// copied in, then the upgrade's own merge.
int MergeKept(const std::string& installed, const std::string& shipped, const std::string& kept) {
    const std::string settings = JoinPath(installed, "glimsy.ini");
    if (FileExists(settings)) {
        std::fprintf(stderr, "divo-upgrade merge: %s exists; nothing was brought back from %s\n", settings.c_str(),
                     kept.c_str());
        return 1;
    }
    TIniFile keptFile(JoinPath(kept, "glimsy.ini"));
    if (keptFile.State() != TIniFileState::Read) {
        std::printf("%s.\nThe faces in %s were left as they are.\n",
                    keptFile.State() == TIniFileState::Missing ? ("There is no " + keptFile.FileName()).c_str()
                                                               : keptFile.ReadFailure().c_str(),
                    kept.c_str());
        return 4;
    }
    // The user's pictures this merge puts where there were none: a merge that fails takes them
    // away again, so that the install has the shipped faces alone.
    std::vector<std::string> written;
    try {
        const std::vector<std::uint8_t> shippedText = ReadFileBytes(JoinPath(shipped, "glimsy.ini"));
        const TUpgradePlan before =
            MergeSettings(keptFile.Contents(), std::string(shippedText.begin(), shippedText.end()));
        for (const TPictureMove& move : before.Pictures)
            for (const std::int32_t n : {move.From, move.To})
                if (!FileExists(Picture(installed, n))) written.push_back(Picture(installed, n));
        for (const TPictureMove& move : before.Pictures) {
            const std::string from = Picture(kept, move.From);
            if (!FileExists(from)) {
                // The merge reports it missing; a stray picture of that number must not pass for it.
                DeleteFile(Picture(installed, move.From));
                continue;
            }
            const std::vector<std::uint8_t> bytes = ReadFileBytes(from);
            ReplaceFileContents(Picture(installed, move.From), std::string(bytes.begin(), bytes.end()));
        }
        const std::vector<std::uint8_t> text = ReadFileBytes(keptFile.FileName());
        ReplaceFileContents(settings, std::string(text.begin(), text.end()));
        const TUpgradePlan plan = UpgradeFolder(installed, shipped);
        if (!plan.Unreadable.empty()) throw Exception(plan.Unreadable);
        Report(plan);
        std::printf("Brought back from %s: %d faces of your own, after %d shipped faces.\n", kept.c_str(),
                    int(plan.Names.size()) - plan.ShippedCount, plan.ShippedCount);
        return 0;
    } catch (...) {
        // The merge writes the settings file last: until then it is the copy, which must not
        // pass for an install.
        if (FileExists(settings)) DeleteFile(settings);
        for (const std::string& name : written) DeleteFile(name);
        throw;
    }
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
        if (command == "merge" && argc == 6 && std::string(argv[4]) == "--from") {
            return MergeKept(argv[2], argv[3], argv[5]);
        } else if (command == "merge" && argc == 4) {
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
