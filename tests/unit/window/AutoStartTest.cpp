/*
 * Drives the Autoload1 menu item against a simulated Startup-folder shortcut and checks three
 * things together: the item's tick, the message boxes, and the log entries that begin with
 * "AutoStart ". A test first sets up the shared entry with Fresh(), Existing() or its failure
 * fields, and then creates the form, through Bare() where it is about a click and through Start()
 * where it is about start-up. Click() empties the log before it acts, so the order is always set
 * up, create, click, compare. The entry and the log are global to Headless, which is why table
 * cases call Fresh() again.
 */
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/headless/State.h"
#include "tests/unit/Fixture.h"

namespace {

using Calls = std::vector<std::string>;

const std::string Exe = "C:\\Program Files\\Blinkwood Divo\\divo.exe";
const std::string ExeFolder = "C:\\Program Files\\Blinkwood Divo\\";
const std::string LinkPath = "D:\\Start\\Blinkwood Divo.LNK";
// The log entry expected for a write: the program, a bar, then the working folder. Comparing the
// whole string also checks the folder's closing backslash.
const std::string Written = "AutoStart on " + Exe + "|" + ExeFolder;
const std::string OneFace =
    "[Settings]\nGuy=0\nX=10\nY=10\nNames=Round\n"
    "[Round]\nNumRegs=1\nNumPoints=4\nPointList=0,0,80,0,80,60,0,60\nSep=7\nCenterX=40\nCenterY=20\n";

class AutoStartTest : public DivoTest {
protected:
    AutoStartTest() {
        Fresh();
        Ini(OneFace);
        Picture(0, 80, 60);
    }

    // A fresh machine whose Startup folder holds no shortcut.
    static Headless::TAutoStartEntry& Fresh() {
        // The location is filled in after the reset, so each case of a loop starts with a known
        // place. The settings and the picture written by the constructor are not written again.
        Headless::Reset();
        Headless::AutoStartEntry().Location = LinkPath;
        return Headless::AutoStartEntry();
    }
    // A shortcut that someone else made, starting Program in Folder.
    static void Existing(const std::string& program = Exe, const std::string& folder = ExeFolder) {
        Headless::TAutoStartEntry& e = Headless::AutoStartEntry();
        e.Present = true;
        e.Program = program;
        e.Folder = folder;
    }
    static void Click(TForm1& f) {
        // Entries left from creating the form, or from an earlier round of a loop, must not count
        // as results of this click.
        Headless::ClearLog();
        Headless::Deliver([&] { f.Autoload1->Click(); });
    }
    static Calls AutoStartCalls() {
        Calls calls;
        for (const auto& e : Headless::Log())
            if (e.starts_with("AutoStart ")) calls.push_back(e);
        return calls;
    }
    static bool Present() { return Headless::AutoStartEntry().Present; }
    static std::string Report(const std::string& text) { return "Blinkwood Divo|" + text; }
};

TEST_F(AutoStartTest, ClickingFollowsTheStateTable) {
    // The tick, not the shortcut, decides what a click does: a ticked item asks for removal even
    // when the shortcut is already gone, and an unticked one writes even over an existing
    // shortcut.
    const struct {
        const char* name;
        bool ticked, present;
        Calls boxes;
        bool tickedAfter;
        Calls calls;
    } cases[] = {
        {"ticked: deleted", true, true, {}, false, {"AutoStart off"}},
        {"ticked, already gone", true, false, {}, false, {"AutoStart off"}},
        {"unticked: written", false, false, {}, true, {Written}},
        {"unticked, present: told, then written over", false, true, {Report("already")}, true, {Written}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // The shortcut starts out pointing elsewhere, so the later checks of Program and Folder
        // can tell an overwritten entry from one left alone.
        if (c.present) Existing("D:\\Other\\divo.exe", "D:\\Other\\");
        TForm1& f = Bare();
        // Setting the tick by hand lets it disagree with the shortcut, as two of the four cases
        // need.
        f.Autoload1->SetChecked(c.ticked);
        std::size_t callsWhenTold = 0;
        // Counts the AutoStart calls at the moment a box appears. Zero proves that the "already"
        // message comes before the write; in the cases without a box the count simply keeps its
        // initial 0.
        Headless::SetMessageBoxHook(
            [&](const std::string&, const std::string&) { callsWhenTold = AutoStartCalls().size(); });
        Click(f);
        EXPECT_EQ(MessageBoxes(), c.boxes);
        EXPECT_EQ(callsWhenTold, 0u);
        EXPECT_EQ(f.Autoload1->Checked(), c.tickedAfter);
        EXPECT_EQ(AutoStartCalls(), c.calls);
        EXPECT_EQ(Present(), !c.ticked);
        if (!c.ticked) {
            EXPECT_EQ(Headless::AutoStartEntry().Program, Exe);
            EXPECT_EQ(Headless::AutoStartEntry().Folder, ExeFolder);
        }
    }
}

TEST_F(AutoStartTest, AShortcutThatCannotBeRemovedIsReportedAndKeepsTheTick) {
    Existing();
    // This text must come back at the end of the message, after the shortcut's path and a colon.
    Headless::AutoStartEntry().OffFails = "Access is denied.";
    TForm1& f = Bare();
    f.Autoload1->SetChecked(true);
    Click(f);
    EXPECT_EQ(MessageBoxes(),
              Calls{Report("Can't remove the auto-start shortcut \"" + LinkPath + "\": Access is denied.")});
    EXPECT_TRUE(f.Autoload1->Checked());
    EXPECT_TRUE(Present());
}

TEST_F(AutoStartTest, AShortcutThatWasNotWrittenIsReportedAndStaysUnticked) {
    TForm1& f = Bare();
    Headless::AutoStartEntry().WriteFails = true;
    Click(f);
    EXPECT_EQ(MessageBoxes(), Calls{Report("Can't create the auto-start shortcut \"" + LinkPath + "\"")});
    // The attempt is logged although it fails, so the log alone doesn't show success; the tick
    // does.
    EXPECT_EQ(AutoStartCalls(), Calls{Written});
    EXPECT_FALSE(f.Autoload1->Checked());
}

TEST_F(AutoStartTest, WithNoStartupFolderAtAllTheClickSaysSoAndChangesNothing) {
    Headless::AutoStartEntry().Location = "";
    for (const bool ticked : {false, true}) {
        TForm1& f = Bare();
        f.Autoload1->SetChecked(ticked);
        Click(f);
        EXPECT_EQ(MessageBoxes(), Calls{Report("Can't find the Startup folder: the registry names none and the "
                                               "shell can't tell where it is")});
        // One entry leaves room for the message box alone.
        EXPECT_EQ(Log().size(), 1u) << "no shortcut call, no deletion";
        EXPECT_EQ(f.Autoload1->Checked(), ticked);
    }
    // The loop's last box would otherwise still be counted below, where start-up is expected to
    // stay silent about the same condition.
    Headless::ClearLog();
    TForm1& f = Start();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_TRUE(AutoStartCalls().empty());
    EXPECT_FALSE(f.Autoload1->Checked());
}

TEST_F(AutoStartTest, ErrorsReachTheReportAndLeaveTheTickAsItWas) {
    const struct {
        const char* name;
        // A pointer to member lets each row choose which error field of the fresh entry gets its
        // message.
        std::string Headless::TAutoStartEntry::*error;
        std::string message;
    } cases[] = {
        {"the place can't be looked up", &Headless::TAutoStartEntry::LookupError, "Invalid data type for 'Startup'"},
        {"no shell-link object", &Headless::TAutoStartEntry::AccessError,
         "Can't create the shell-link object: Class not registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed lookup stops both directions of the click, while the missing shell-link object
        // stops only the writing.
        const bool lookup = c.error == &Headless::TAutoStartEntry::LookupError;
        for (const bool ticked : {false, true}) {
            Fresh().*c.error = c.message;
            TForm1& f = Bare();
            f.Autoload1->SetChecked(ticked);
            Click(f);
            // Unticking needs no shell-link object.
            const bool fails = lookup || !ticked;
            // The report adds a full stop: "Invalid data type for 'Startup'" is shown as "Invalid
            // data type for 'Startup'.".
            EXPECT_EQ(MessageBoxes(), fails ? Calls{Report(c.message + ".")} : Calls{});
            EXPECT_EQ(f.Autoload1->Checked(), fails ? ticked : false);
            EXPECT_FALSE(Present());
        }
        // At start-up the creation handler's report shows it and the item stays unticked.
        Fresh().*c.error = c.message;
        // With a shortcut present, start-up would normally tick the item, so the unticked state
        // below is due to the error.
        Existing("D:\\Old\\divo.exe", "D:\\Old\\");
        TForm1& f = Start();
        EXPECT_EQ(MessageBoxes(), Calls{Report(c.message + ".")});
        EXPECT_FALSE(f.Autoload1->Checked());
    }
}

TEST_F(AutoStartTest, StartUpTicksAnExistingShortcutAndBringsItUpToDate) {
    // The comparison is exact: a difference in case or a missing closing backslash is enough for a
    // rewrite, even where Windows would find the same file.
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
        Existing(c.target, c.working);
        TForm1& f = Start();
        EXPECT_TRUE(f.Autoload1->Checked());
        EXPECT_TRUE(MessageBoxes().empty());
        // The shortcut is read first and written only when it differs, so a matching one costs a
        // single call.
        EXPECT_EQ(AutoStartCalls(), (c.rewritten ? Calls{"AutoStart read", Written} : Calls{"AutoStart read"}));
        EXPECT_EQ(Headless::AutoStartEntry().Program, c.rewritten ? Exe : c.target);
        EXPECT_EQ(Headless::AutoStartEntry().Folder, c.rewritten ? ExeFolder : c.working);
    }
}

TEST_F(AutoStartTest, StartUpWithoutAShortcutWritesNothingAndStaysUnticked) {
    TForm1& f = Start();
    // Without a shortcut not even "AutoStart read" is logged.
    EXPECT_TRUE(AutoStartCalls().empty());
    EXPECT_FALSE(f.Autoload1->Checked());
    EXPECT_FALSE(Present());
}

}  // namespace
