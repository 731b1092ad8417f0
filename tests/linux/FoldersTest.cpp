/*
 * Tests where the program keeps its settings and finds its shipped files, given the path of its
 * executable and the name of one shipped file to look for. Each test builds a small installation
 * in a temporary folder and steers the result through the environment.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Folders.h"
#include "platform/headless/Headless.h"
#include "tests/linux/Env.h"

namespace {

TEST(LinuxFolders, SettingsUnderTheConfigHomeAndTheShippedFilesFromTheInstalledShare) {
    const Headless::TTempFolder folder;
    folder.Write("usr/share/blinkwood-divo/glimsy.ini", "");
    folder.Write("usr/bin/blinkwood-divo", "");
    // The slash at the end must not be doubled in the settings path.
    const TEnv config("XDG_CONFIG_HOME", (folder.Path() + "/cfg/").c_str());
    const TProgramFolders f = ProgramFolders(folder.Path() + "/usr/bin/blinkwood-divo", "glimsy.ini");
    EXPECT_EQ(f.Settings, folder.Path() + "/cfg/blinkwood-divo");
    // Resolved like the result, so a temporary folder reached through a link still compares equal.
    EXPECT_EQ(f.Shipped, std::filesystem::canonical(folder.Path() + "/usr/share/blinkwood-divo").string());
    EXPECT_TRUE(f.Apart());
}

// Nothing is ever written into the folder the program was started from.
TEST(LinuxFolders, WithoutShippedFilesTheSettingsStayInTheHomeAndWithoutAHomeInTheWorkingFolder) {
    const Headless::TTempFolder folder;
    folder.Write("bin/blinkwood-divo", "");
    {
        const TEnv config("XDG_CONFIG_HOME", (folder.Path() + "/cfg").c_str());
        const TProgramFolders f = ProgramFolders(folder.Path() + "/bin/blinkwood-divo", "glimsy.ini");
        EXPECT_EQ(f.Settings, folder.Path() + "/cfg/blinkwood-divo");
        EXPECT_EQ(f.Shipped, "");
    }
    // Now the shipped file lies beside the program, yet without a home the settings folder stays
    // empty instead of becoming bin.
    folder.Write("bin/glimsy.ini", "");
    const TEnv config("XDG_CONFIG_HOME", nullptr);
    const TEnv home("HOME", nullptr);
    EXPECT_EQ(ProgramFolders(folder.Path() + "/bin/blinkwood-divo", "glimsy.ini").Settings, "");
}

}  // namespace
