// The installer's helper: merges an installed folder's settings and faces with a new shipped
// set, counts the user's own faces, or keeps them in a folder of their own.
#include <cstdio>
#include <string>

#include "config/Upgrade.h"
#include "platform/Exception.h"

namespace {

int Usage() {
    std::fputs(
        "usage: divo-upgrade merge INSTALLED SHIPPED\n"
        "       divo-upgrade count INSTALLED SHIPPED\n"
        "       divo-upgrade keep INSTALLED SHIPPED TARGET\n"
        "INSTALLED and SHIPPED are folders holding glimsy.ini and faces\\; TARGET's faces\\ must exist.\n",
        stderr);
    return 2;
}

void Report(const TUpgradePlan& plan) {
    for (const std::string& note : plan.Notes) std::printf("%s\n", note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "merge" && argc == 4) {
            const TUpgradePlan plan = UpgradeFolder(argv[2], argv[3]);
            Report(plan);
            std::printf("Settings merged: %d shipped faces, %d of your own.\n", plan.ShippedCount,
                        int(plan.Names.size()) - plan.ShippedCount);
        } else if (command == "count" && argc == 4) {
            std::printf("%d\n", int(CountUserFacesIn(argv[2], argv[3])));
        } else if (command == "keep" && argc == 5) {
            const TUpgradePlan plan = KeepUserFacesIn(argv[2], argv[3], argv[4]);
            Report(plan);
            std::printf("%d faces of your own kept in %s\n", int(plan.Names.size()), argv[4]);
        } else {
            return Usage();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "divo-upgrade %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    return 0;
}
