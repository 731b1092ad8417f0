/*
 * Drives the auto-start menu item and the start-up check of TForm1 against a shell-link recorder,
 * a registry kept by the headless platform and a Startup folder on disk. Tests prepare the
 * registry, the shortcut and the failures, make a form with Bare() or Start() and use the menu
 * through Click(). The outcome is read back from the tick, the message boxes, the log and the link
 * file. The headless state outlives a single form, so the fixture and Fresh() reset it.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/ShellLinkRecorder.h"
#include "platform/headless/State.h"
#include "tests/unit/Fixture.h"

namespace {

namespace fs = std::filesystem;
using Headless::TLinkContents;

const std::string ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const std::string Exe = "C:\\Program Files\\Blinkwood Divo\\divo.exe";
const std::string ExeFolder = "C:\\Program Files\\Blinkwood Divo\\";
const std::string OneFace =
    "[Settings]\nGuy=0\nX=10\nY=10\nNames=Round\n"
    "[Round]\nNumRegs=1\nNumPoints=4\nPointList=0,0,80,0,80,60,0,60\nSep=7\nCenterX=40\nCenterY=20\n";

// A shortcut as someone else made it, with everything a rewrite must keep.
const TLinkContents Theirs{"-quiet", "Blinkwood", "C:\\Icons\\divo.ico", 2, Exe, ExeFolder, 0x0641, 3};

class AutoStartTest : public DivoTest {
protected:
    // StartupFolder is initialised before this body runs. The directory has to exist on disk, as a
    // shortcut can't be saved into a missing one.
    AutoStartTest() {
        Headless::ShellLinks::Reset();
        fs::create_directory(StartupDir());
        Headless::SetRegistryString(ShellFolders, "Startup", StartupFolder);
        Ini(OneFace);
        Picture(0, 80, 60);
    }
    ~AutoStartTest() override { Headless::ShellLinks::Reset(); }

    // A fresh machine whose registry names the empty Startup folder.
    void Fresh() const {
        // Removing a file that isn't there is no error. The Startup value goes in last because
        // Headless::Reset() empties the registry.
        fs::remove(StartupDir() / "Blinkwood Divo.LNK");
        Headless::Reset();
        Headless::ShellLinks::Reset();
        Headless::SetRegistryString(ShellFolders, "Startup", StartupFolder);
    }
    // The log is emptied first, so that MessageBoxes() and Log() then show the effects of this
    // click alone.
    static void Click(TForm1& f) {
        Headless::ClearLog();
        Headless::Deliver([&] { f.Autoload1->Click(); });
    }
    // A link planted with WriteLink doesn't show up here, so a test can plant one and still expect
    // 0 saves.
    static std::vector<std::string> Saves() {
        std::vector<std::string> saves;
        for (const auto& c : Headless::ShellLinks::Calls())
            if (c.starts_with("IPersistFile::Save")) saves.push_back(c);
        return saves;
    }
    // The same folder as StartupFolder, spelled for the host's file system instead of with the
    // backslash the program sees.
    fs::path StartupDir() const { return fs::path(folder.Path()) / "StartUp"; }
    std::optional<TLinkContents> Shortcut() const { return Headless::ShellLinks::ReadLink(LinkPath); }
    static std::string Report(const std::string& text) { return "Blinkwood Divo|" + text; }

    // LinkPath is built from StartupFolder, so the two must stay in this order: members are
    // initialised as declared.
    const std::string StartupFolder = folder.Path() + "\\StartUp";
    const std::string LinkPath = StartupFolder + "\\Blinkwood Divo.LNK";
};

TEST_F(AutoStartTest, ClickingFollowsTheStateTable) {
    // What a shortcut holds when the form has read none before. In the last row it replaces
    // Theirs, whose other fields are not carried over.
    const TLinkContents made{"", "", "", 0, Exe, ExeFolder, 0, 1};
    const struct {
        const char* name;
        bool ticked, present;
        std::vector<std::string> boxes;
        bool tickedAfter;
        std::optional<TLinkContents> after;
    } cases[] = {
        {"ticked: deleted", true, true, {}, false, std::nullopt},
        {"ticked, already gone", true, false, {}, false, std::nullopt},
        {"unticked: written", false, false, {}, true, made},
        {"unticked, present: told, then written over", false, true, {Report("already")}, true, made},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.present) Headless::ShellLinks::WriteLink(LinkPath, Theirs);
        TForm1& f = Bare();
        f.Autoload1->SetChecked(c.ticked);
        std::size_t savesWhenTold = 0;
        // Samples the number of saves while the box is shown: 0 proves that the user is told
        // before the old shortcut is written over. Without a box it keeps its initial 0.
        Headless::SetMessageBoxHook([&](const std::string&, const std::string&) { savesWhenTold = Saves().size(); });
        Click(f);
        EXPECT_EQ(MessageBoxes(), c.boxes);
        EXPECT_EQ(savesWhenTold, 0u);
        EXPECT_EQ(f.Autoload1->Checked(), c.tickedAfter);
        EXPECT_EQ(Shortcut(), c.after);
        EXPECT_EQ(Saves().size(), c.ticked ? 0u : 1u);
        // The deletion is tried even when the link is already gone, and that raises no report.
        if (c.ticked) {
            EXPECT_EQ(Log().front(), "DeleteFile " + LinkPath);
        }
        EXPECT_EQ(f.ShellLink1->LinkFile, c.ticked ? "" : LinkPath);
    }
}

TEST_F(AutoStartTest, AShortcutThatCannotBeRemovedIsReportedAndKeepsTheTick) {
    Headless::ShellLinks::WriteLink(LinkPath, Theirs);
    // This text comes back after the colon of the report.
    Headless::FailNextDelete("Access is denied.");
    TForm1& f = Bare();
    f.Autoload1->SetChecked(true);
    Click(f);
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{Report("Can't remove the auto-start shortcut \"" + LinkPath +
                                                              "\": Access is denied.")});
    EXPECT_TRUE(f.Autoload1->Checked());
    EXPECT_EQ(Shortcut(), Theirs);
}

TEST_F(AutoStartTest, AShortcutThatWasNotWrittenIsReportedAndStaysUnticked) {
    TForm1& f = Bare();
    Headless::ShellLinks::FailSave(true);
    Click(f);
    EXPECT_EQ(MessageBoxes(),
              std::vector<std::string>{Report("Can't create the auto-start shortcut \"" + LinkPath + "\"")});
    EXPECT_FALSE(f.Autoload1->Checked());

    // A missing Startup folder on disk fails the same way, without the switch.
    Headless::ShellLinks::FailSave(false);
    // The failed save left the directory empty; fs::remove would refuse one with contents.
    fs::remove(StartupDir());
    Click(f);
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_FALSE(f.Autoload1->Checked());
}

// An empty value counts as none, so both lead to the shell's folder. A value that names a folder
// wins and is used as it stands: nothing here creates D:\Elsewhere, yet the path is built from it.
TEST_F(AutoStartTest, WithoutAStartupValueTheShellsKnownFolderIsUsed) {
    const std::string known = folder.Path() + "\\Known";
    fs::create_directory(fs::path(folder.Path()) / "Known");
    const struct {
        std::optional<std::string> value;
        std::string expected;
    } cases[] = {
        {std::nullopt, known + "\\Blinkwood Divo.LNK"},
        {"", known + "\\Blinkwood Divo.LNK"},
        {"D:\\Elsewhere", "D:\\Elsewhere\\Blinkwood Divo.LNK"},
    };
    for (const auto& c : cases) {
        // Drops the value set by the constructor or the round before; otherwise the first row
        // would not see a missing one.
        Headless::Reset();
        Headless::ShellLinks::SetStartupFolder(known);
        if (c.value) Headless::SetRegistryString(ShellFolders, "Startup", *c.value);
        EXPECT_EQ(Bare().GetStartupLinkPath(), c.expected) << c.value.value_or("(none)");
    }
    Headless::Reset();
    Headless::ShellLinks::SetStartupFolder(known);
    TForm1& f = Bare();
    Click(f);
    EXPECT_TRUE(f.Autoload1->Checked());
    EXPECT_TRUE(Headless::ShellLinks::ReadLink(known + "\\Blinkwood Divo.LNK"));
}

TEST_F(AutoStartTest, WithNoStartupFolderAtAllTheClickSaysSoAndChangesNothing) {
    Headless::Reset();
    Headless::ShellLinks::SetStartupFolder(std::nullopt);
    for (const bool ticked : {false, true}) {
        TForm1& f = Bare();
        f.Autoload1->SetChecked(ticked);
        Click(f);
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{Report(
                                      "Can't find the Startup folder: the registry names none and the shell can't "
                                      "tell where it is")});
        // The single entry is the message box itself.
        EXPECT_EQ(Log().size(), 1u) << "no shortcut call, no deletion";
        EXPECT_EQ(f.Autoload1->Checked(), ticked);
        EXPECT_EQ(f.ShellLink1->LinkFile, "");
    }
    // Start-up takes the same lack silently, with no box and an unticked item.
    Headless::ClearLog();
    TForm1& f = Start();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_FALSE(f.Autoload1->Checked());
}

// A value of the wrong type stops both directions, because the path is needed first; a missing
// shell-link object stops ticking alone, since deletion works on the file.
TEST_F(AutoStartTest, ErrorsReachTheReportAndLeaveTheTickAsItWas) {
    const struct {
        const char* name;
        bool badValue, failCreate;
        std::string report;
    } cases[] = {
        {"Startup value not text", true, false, Report("Invalid data type for 'Startup'.")},
        {"no shell-link object", false, true, Report("Can't create the shell-link object: Class not registered.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool ticked : {false, true}) {
            Fresh();
            // A value that can't be read as text is an error, unlike a missing one, which falls
            // back to the shell's folder.
            if (c.badValue) Headless::SetRegistryNumber(ShellFolders, "Startup", 5);
            Headless::ShellLinks::FailCreate(c.failCreate);
            TForm1& f = Bare();
            f.Autoload1->SetChecked(ticked);
            Click(f);
            // Unticking needs no shell-link object.
            const bool fails = c.badValue || !ticked;
            EXPECT_EQ(MessageBoxes(), fails ? std::vector<std::string>{c.report} : std::vector<std::string>{});
            // A click that goes through on a ticked item unticks it, hence false; a failed one
            // keeps the state set above.
            EXPECT_EQ(f.Autoload1->Checked(), fails ? ticked : false);
            EXPECT_FALSE(Shortcut());
        }
        // At start-up the creation handler's report shows it and the item stays unticked.
        Fresh();
        // Start-up turns to the shell-link object only when there is a shortcut to read, so one is
        // planted before creation is made to fail.
        Headless::ShellLinks::WriteLink(LinkPath, Theirs);
        if (c.badValue) Headless::SetRegistryNumber(ShellFolders, "Startup", 5);
        Headless::ShellLinks::FailCreate(c.failCreate);
        TForm1& f = Start();
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{c.report});
        EXPECT_FALSE(f.Autoload1->Checked());
    }
}

// Target and folder are compared character by character: a difference in case or a final backslash
// is enough for a rewrite, even where Windows would find the same file.
TEST_F(AutoStartTest, StartUpTicksAnExistingShortcutAndBringsItUpToDate) {
    const struct {
        const char* name;
        std::string target, working;
        bool rewritten;
    } cases[] = {
        {"matching", Exe, ExeFolder, false},
        {"program moved", "D:\\Old\\divo.exe", "D:\\Old\\", true},
        {"target differs in case", "C:\\Program Files\\Blinkwood Divo\\DIVO.exe", ExeFolder, true},
        {"folder differs in case", Exe, "c:\\Program Files\\Blinkwood Divo\\", true},
        {"folder lacks its backslash", Exe, "C:\\Program Files\\Blinkwood Divo", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Differs from Theirs in these two fields at most, so a rewrite that gives exactly Theirs
        // has replaced them and kept the rest.
        TLinkContents stored = Theirs;
        stored.Path = c.target;
        stored.WorkingDirectory = c.working;
        Headless::ShellLinks::WriteLink(LinkPath, stored);
        TForm1& f = Start();
        EXPECT_TRUE(f.Autoload1->Checked());
        EXPECT_TRUE(MessageBoxes().empty());
        EXPECT_EQ(Saves().size(), c.rewritten ? 1u : 0u);
        EXPECT_EQ(Shortcut(), c.rewritten ? Theirs : stored);
    }
}

TEST_F(AutoStartTest, StartUpWithoutAShortcutWritesNothingAndStaysUnticked) {
    TForm1& f = Start();
    EXPECT_TRUE(Headless::ShellLinks::Calls().empty());
    EXPECT_FALSE(f.Autoload1->Checked());
    EXPECT_FALSE(Shortcut());
}

// Deleting the file doesn't clear what the component read at start-up, so the second click
// restores the other fields along with the current target and folder. A form that had read nothing
// would write them empty.
TEST_F(AutoStartTest, AShortcutReadAtStartUpIsWrittenBackByTheMenuWithWhatItHeld) {
    TLinkContents stored = Theirs;
    stored.Path = "D:\\Old\\divo.exe";
    Headless::ShellLinks::WriteLink(LinkPath, stored);
    TForm1& f = Start();
    Click(f);  // unticks: deleted
    EXPECT_FALSE(Shortcut());
    Click(f);  // ticks: written from what the component holds
    EXPECT_EQ(Shortcut(), Theirs);
}

}  // namespace
