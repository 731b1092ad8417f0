// A settings folder apart from the shipped one, as the Linux build keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"
#include "upgrade/SettingsFolder.h"

namespace {

const std::string V1 = "[Settings]\nGuy=0\nX=200\nY=150\nNames=Oval,Tall\n\n[Oval]\nSep=7\n\n[Tall]\nSep=8\n";
// Wide comes first, so Oval moves from number 0 to 1 and Tall from 1 to 2, and pictures, which are
// named by number, have to follow. Blink is new and both old faces have another Sep, which shows
// whose values a merge takes.
const std::string V2 =
    "[Settings]\nGuy=0\nX=200\nY=150\nBlink=1\nNames=Wide,Oval,Tall\n\n[Wide]\nSep=9\n\n[Oval]\nSep=6\n\n"
    "[Tall]\nSep=5\n";

// The stamp tells which shipped text the settings were last brought up to. Without a settings file
// it's ignored, even when it matches; with one, anything but a match leads to a merge.
TEST(SettingsFolderStep, MadeWhenMissingMergedWhenTheShippedFileChanged) {
    const struct {
        std::string what;
        bool settings;
        std::optional<std::string> stamp;
        TFolderStep expected;
    } cases[] = {
        {"first start", false, std::nullopt, TFolderStep::Make},
        {"settings file gone, stamp left", false, StampText(V2), TFolderStep::Make},
        {"the same shipped file", true, StampText(V2), TFolderStep::Keep},
        {"a newer one", true, StampText(V1), TFolderStep::Merge},
        {"a file from elsewhere, no stamp", true, std::nullopt, TFolderStep::Merge},
        {"a damaged stamp", true, std::string("Fingerprint=\n"), TFolderStep::Merge},
    };
    for (const auto& c : cases) EXPECT_EQ(StepFor(c.settings, c.stamp, V2), c.expected) << c.what;
}

class SettingsFolderTest : public ::testing::Test {
protected:
    SettingsFolderTest() { Headless::Reset(); }
    // Called again with other text it stands for an update: the shipped file changes and the
    // user's folder doesn't.
    void Ship(const std::string& text) const {
        folder.Write("share/glimsy.ini", text);
        folder.Write("share/faces/0.bmp", "shipped 0");
    }
    TFolderStart Start() const { return StartSettingsFolder(Settings(), folder.Path() + "/share"); }
    // Two levels deep, and neither exists before the first start.
    std::string Settings() const { return folder.Path() + "/cfg/blinkwood-divo"; }
    std::string Read(const std::string& name) const { return folder.Read("cfg/blinkwood-divo/" + name); }
    bool Has(const std::string& name) const { return std::filesystem::exists(Settings() + "/" + name); }
    // Goes by the log and not by contents, so a file rewritten with the same bytes is noticed too.
    // The log has to be cleared before the start in question.
    static bool Wrote() {
        const auto& log = Headless::Log();
        return std::any_of(log.begin(), log.end(), [](const std::string& e) { return e.starts_with("Write "); });
    }

    Headless::TTempFolder folder;
};

TEST_F(SettingsFolderTest, TheFirstStartMakesTheFolderFromTheShippedFileAndLeavesThePicturesThere) {
    Ship(V1);
    EXPECT_EQ(Start().Step, TFolderStep::Make);
    EXPECT_EQ(Read("glimsy.ini"), V1);
    EXPECT_EQ(Read(StampFileName), StampText(V1));
    EXPECT_TRUE(std::filesystem::is_directory(Settings() + "/faces"));
    EXPECT_FALSE(Has("faces/0.bmp"));
}

TEST_F(SettingsFolderTest, ASecondStartOfTheSameVersionTouchesNothing) {
    Ship(V1);
    Start();
    // The user's edit must not lead to a merge: the stamp is compared with the shipped file, not
    // with this one.
    folder.Write("cfg/blinkwood-divo/glimsy.ini", "; mine\n" + V1);
    Headless::ClearLog();
    EXPECT_EQ(Start().Step, TFolderStep::Keep);
    EXPECT_FALSE(Wrote());
    EXPECT_EQ(Read("glimsy.ini"), "; mine\n" + V1);
}

TEST_F(SettingsFolderTest, ANewerShippedFileIsMergedOnceKeepingTheUsersFacesAndPlace) {
    Ship(V1);
    Start();
    // Guy=2 is Cat, the user's own face, which becomes number 3 once Wide is put in front, so Guy
    // has to become 3. Oval and Tall take the shipped values, Sep 7 to 6 and 8 to 5, while X, Y,
    // Sound and the whole of Cat stay.
    folder.Write("cfg/blinkwood-divo/glimsy.ini",
                 "[Settings]\nGuy=2\nX=-40\nY=900\nSound=off\nNames=Oval,Tall,Cat\n\n[Oval]\nSep=7\n\n[Tall]\nSep=8\n"
                 "\n[Cat]\nAdded=1\nSep=3\n");
    folder.Write("cfg/blinkwood-divo/faces/2.bmp", "the cat");
    Ship(V2);
    const TFolderStart start = Start();
    EXPECT_EQ(start.Step, TFolderStep::Merge);
    EXPECT_TRUE(start.Notes.empty());
    EXPECT_EQ(Read("glimsy.ini"),
              "[Settings]\nGuy=3\nX=-40\nY=900\nSound=off\nNames=Wide,Oval,Tall,Cat\nBlink=1\n\n[Wide]\nSep=9\n\n"
              "[Oval]\nSep=6\n\n[Tall]\nSep=5\n\n[Cat]\nAdded=1\nSep=3\n");
    // The cat's picture follows its new number; the shipped ones stay shipped.
    EXPECT_EQ(Read("faces/3.bmp"), "the cat");
    for (const char* gone : {"faces/0.bmp", "faces/1.bmp", "faces/2.bmp", "faces/upgrading.ini"})
        EXPECT_FALSE(Has(gone)) << gone;
    EXPECT_EQ(Read(StampFileName), StampText(V2));
    // The stamp now matches V2, so a further start has nothing to merge.
    Headless::ClearLog();
    EXPECT_EQ(Start().Step, TFolderStep::Keep);
    EXPECT_FALSE(Wrote());
}

TEST_F(SettingsFolderTest, AFileThatCantBeReadIsKeptAsItIsAndSaysWhy) {
    Ship(V1);
    Start();
    // The length is given because the text holds zero bytes, and the constructor would stop at the
    // first. A two-byte mark and three characters of two bytes make 8.
    const std::string utf16("\xFF\xFE[\0S\0]\0", 8);
    folder.Write("cfg/blinkwood-divo/glimsy.ini", utf16);
    Ship(V2);
    const TFolderStart start = Start();
    // Step tells what was due, even though the merge wasn't done; Unreadable holds the reason.
    EXPECT_EQ(start.Step, TFolderStep::Merge);
    EXPECT_NE(start.Unreadable.find("UTF-16"), std::string::npos) << start.Unreadable;
    EXPECT_NE(start.Unreadable.find("glimsy.ini"), std::string::npos) << start.Unreadable;
    EXPECT_EQ(Read("glimsy.ini"), utf16);
    // Not recorded as merged: once the user saves it as text, the next start merges it.
    EXPECT_EQ(Read(StampFileName), StampText(V1));
}

// Killed at any step, the next start ends where a start never killed does; the user's pictures
// never go, and the shipped ones are never copied in.
TEST(SettingsFolderKilled, AKillAtAnyStepOfAMergeIsSettledByTheNextStart) {
    // The numbers are Cat 0, Oval 1, Dog 2, Bird 3, Tall 4, Fox 5; after the merge Cat is 3, Dog
    // 4, Bird 5 and Fox 6. Bird has no picture. 6.bmp belongs to no name but sits where Fox's has
    // to go, so it's expected under another name instead of being overwritten.
    const std::string mine = "[Settings]\nGuy=3\nNames=Cat,Oval,Dog,Bird,Tall,Fox\n[Cat]\n[Dog]\n[Bird]\n[Fox]\n";
    const std::map<std::string, std::string> before = {
        {"faces/0.bmp", "cat"}, {"faces/2.bmp", "dog"}, {"faces/5.bmp", "fox"}, {"faces/6.bmp", "left over"}};
    const std::map<std::string, std::string> after = {{"faces/3.bmp", "cat"},
                                                      {"faces/4.bmp", "dog"},
                                                      {"faces/6.bmp", "fox"},
                                                      {"unused face 6.bmp", "left over"},
                                                      {StampFileName, StampText(V2)}};
    // Has no upper bound: it ends with the first start that runs through unkilled, when every
    // earlier step has been tried.
    for (int step = 1;; ++step) {
        Headless::Reset();
        const Headless::TTempFolder f;
        f.Write("share/glimsy.ini", V2);
        for (const char* name : {"0.bmp", "1.bmp", "2.bmp"}) f.Write(std::string("share/faces/") + name, "shipped");
        f.Write("cfg/glimsy.ini", mine);
        f.Write("cfg/" + StampFileName, StampText(V1));
        for (const auto& [name, bytes] : before) f.Write("cfg/" + name, bytes);
        Headless::KillAtFileStep(step);
        bool killed = false;
        try {
            StartSettingsFolder(f.Path() + "/cfg", f.Path() + "/share");
        } catch (const Headless::TKilled&) {
            killed = true;
        }
        // Switched off before the second start, which has to run to its end, and before the loop
        // is left, so that later tests aren't killed.
        Headless::KillAtFileStep(0);
        if (!killed) break;
        StartSettingsFolder(f.Path() + "/cfg", f.Path() + "/share");
        std::map<std::string, std::string> files;
        const std::filesystem::path root = f.Path() + "/cfg";
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            const std::string name = std::filesystem::relative(e.path(), root).generic_string();
            // The other files have to match exactly, so a helper file left behind or a shipped
            // picture copied in would show. The settings file is judged by its Names below.
            if (e.is_regular_file() && name != "glimsy.ini") files[name] = f.Read("cfg/" + name);
        }
        EXPECT_EQ(files, after) << "killed at step " << step;
        EXPECT_EQ(IniText::Find(f.Read("cfg/glimsy.ini"), "Settings", "Names"), "Wide,Oval,Tall,Cat,Dog,Bird,Fox")
            << "killed at step " << step;
    }
}

TEST_F(SettingsFolderTest, AFolderThatCantBeMadeNamesIt) {
    Ship(V1);
    // A plain file in place of the parent folder makes creating the settings folder fail.
    folder.Write("cfg", "a file where the folder should be");
    try {
        Start();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("cfg/blinkwood-divo"), std::string::npos) << e.Message();
    }
}

}  // namespace
