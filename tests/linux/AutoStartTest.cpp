/*
 * Tests the entry that starts the program at login, a desktop file in the user's configuration
 * folder. The fixture points XDG_CONFIG_HOME into a temporary folder, so the tests write there and
 * can compare what the component reports with what lies on disk. The usual path is On, then Target
 * to read the entry back, Refresh when the program has moved, and Off to remove it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "platform/AutoStart.h"
#include "platform/DesktopEntry.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/headless/Headless.h"
#include "tests/linux/Env.h"

namespace {

class AutoStartTest : public ::testing::Test {
protected:
    std::string Entry() const { return folder.Path() + "/config/autostart/blinkwood-divo.desktop"; }
    bool Exists() const { return std::filesystem::exists(Entry()); }

    Headless::TTempFolder folder;
    // Stands after folder because members are built in order and the path is read here. On the way
    // out the variable gets its old value before the folder object ends.
    TEnv config{"XDG_CONFIG_HOME", (folder.Path() + "/config").c_str()};
    TComponent owner{nullptr};
    TAutoStart& a = *TComponent::Create<TAutoStart>(&owner);
};

TEST_F(AutoStartTest, TheEntryLivesInTheUsersAutostartFolder) {
    EXPECT_EQ(a.Location(), Entry());
    // A relative XDG_CONFIG_HOME doesn't count, so the location falls back to .config under HOME.
    const TEnv relative("XDG_CONFIG_HOME", "config");
    const TEnv home("HOME", folder.Path().c_str());
    EXPECT_EQ(a.Location(), folder.Path() + "/.config/autostart/blinkwood-divo.desktop");
    // Null unsets HOME. The relative value above is still in force, so no base folder is left and
    // the location is empty, which counts as off.
    const TEnv noHome("HOME", nullptr);
    EXPECT_EQ(a.Location(), "");
    EXPECT_FALSE(a.IsOn());
}

TEST_F(AutoStartTest, OnRefreshAndOffMakeRewriteAndRemoveTheEntry) {
    EXPECT_FALSE(a.IsOn());
    a.On("/usr/bin/blinkwood-divo", "/usr/bin/");
    ASSERT_TRUE(a.IsOn());
    EXPECT_EQ(a.Target().Program, "/usr/bin/blinkwood-divo");
    EXPECT_EQ(a.Target().Folder, "/usr/bin/");
    // False means nothing had to be rewritten: program and folder are the ones already in the
    // entry. The next call brings another path, with a space in it that must survive writing and
    // reading back.
    EXPECT_FALSE(a.Refresh("/usr/bin/blinkwood-divo", "/usr/bin/"));
    EXPECT_TRUE(a.Refresh("/opt/My Divo/blinkwood-divo", "/opt/My Divo/"));
    EXPECT_EQ(a.Target().Program, "/opt/My Divo/blinkwood-divo");
    EXPECT_FALSE(std::filesystem::exists(Entry() + ".new"));
    EXPECT_TRUE(a.Off());
    EXPECT_FALSE(Exists());
    EXPECT_FALSE(a.IsOn());
    // With the file gone a second Off returns false, and the system's reason is left for the
    // caller to read.
    EXPECT_FALSE(a.Off());
    EXPECT_NE(LastSystemErrorText(), "");
}

TEST_F(AutoStartTest, AHiddenEntryIsOffAndSwitchingItOnKeepsTheUsersLines) {
    // Hidden=true makes the entry count as removed although the file exists. Refresh must
    // therefore leave it alone, even for a different program.
    folder.Write("config/autostart/blinkwood-divo.desktop",
                 "[Desktop Entry]\nName[it]=Divo\nExec=/usr/bin/blinkwood-divo --quiet\nHidden=true\n");
    EXPECT_FALSE(a.IsOn());
    EXPECT_FALSE(a.Refresh("/other", "/"));
    // The result doesn't matter here: reading a hidden entry just must not throw.
    a.Target();
    a.On("/usr/bin/blinkwood-divo", "/usr/bin/");
    EXPECT_TRUE(a.IsOn());
    // The program is unchanged, so its Exec line keeps --quiet. Hidden is gone, Path is new, and
    // the translated name survives behind them.
    EXPECT_EQ(folder.Read("config/autostart/blinkwood-divo.desktop"),
              "[Desktop Entry]\nExec=/usr/bin/blinkwood-divo --quiet\nPath=/usr/bin/\nName[it]=Divo\n");
}

TEST_F(AutoStartTest, AnEntryThatCantBeWrittenOrReadSaysSo) {
    // A plain file takes the name of the configuration folder, so nothing can be created below it.
    // On lets no exception out; the failure shows in IsOn and in what Target throws.
    folder.Write("config", "a file where the folder should be");
    a.On("/usr/bin/blinkwood-divo", "/usr/bin/");
    EXPECT_FALSE(a.IsOn());
    try {
        a.Target();
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find(Entry()), std::string::npos) << e.Message();
    }
}

// The menu's check of unique access keys runs on the Windows words: the Linux caption keeps
// their key, and names no Windows.
TEST_F(AutoStartTest, TheWordsAreLinuxOnesWithTheWindowsAccessKey) {
    const TAutoStartWords& w = TAutoStart::Words();
    const auto key = w.Caption.find('&');
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(w.Caption.find('&', key + 1), std::string::npos);
    // The cast is needed because tolower is undefined for negative char values.
    EXPECT_EQ(std::tolower(static_cast<unsigned char>(w.Caption[key + 1])), 'l');
    for (const std::string& text : {w.Caption, w.NoPlace, w.Entry})
        EXPECT_EQ(text.find("Windows"), std::string::npos) << text;
}

}  // namespace
