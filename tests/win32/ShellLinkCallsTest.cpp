// The shortcut component's calls to the shell, and what it makes of the shell's answers,
// through a shell of the tests' own.
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/Exception.h"
#include "platform/win32/ShellLink.h"
#include "tests/win32/FakeShellLink.h"

namespace {

using Calls = std::vector<std::string>;

const std::string LinkPath = "Divo.lnk";
// The object is created as IUnknown and then asked for its two interfaces. Released gives the
// three references back in the opposite order, so a leaked or doubly released one changes the
// recorded list.
const Calls Obtained = {"CoCreateInstance CLSID_ShellLink 5 IUnknown", "QueryInterface IShellLinkA",
                        "QueryInterface IPersistFile"};
const Calls Released = {"Release IPersistFile", "Release IShellLinkA", "Release IUnknown"};

// Puts the calls a test expects between the fixed opening and closing ones, so a test spells out
// just what happens while both interfaces are held. The lists are compared whole: a missing call,
// an extra one or a changed order fails.
Calls Framed(Calls middle) {
    Calls all = Obtained;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), Released.begin(), Released.end());
    return all;
}

// Turns the component's properties into one tuple, so a single comparison before and after a call
// shows whether any of them moved. A property added to TShellLink has to be added here as well, or
// the checks that nothing changed would miss it. The expected tuples in the read tests follow this
// order.
auto Properties(const TShellLink& l) {
    return std::make_tuple(l.Arguments, l.Description, l.IconFile, l.IconIndex, l.HotKey, l.LinkFile, l.ProgramFile,
                           l.WindowState, l.WorkingDirectory);
}

// Gives each test a fake shell, which records the calls made to it and holds shortcut files in
// memory, and a component whose LinkFile is already set. A test plants a file with WriteLink or
// fills in properties, runs Read or Write, and then compares the calls, the properties and the
// stored file.
class ShellLinkCallsTest : public ::testing::Test {
protected:
    ShellLinkCallsTest() { link.LinkFile = LinkPath; }

    Calls ShellCalls() const { return shell->Calls; }
    // A shortcut file as the shell would have saved it.
    void WriteLink(const std::string& path, const TLinkContents& contents) const { shell->Files[path] = contents; }
    // Gives a loop's next case an empty call list and no files. The old fake is destroyed first,
    // so two never exist at once; assigning straight away would build the new one while the old
    // was still alive.
    void Fresh() {
        shell.reset();
        shell = std::make_unique<TFakeShell>();
    }

    // Declared before link, so it is built first and outlives it.
    std::unique_ptr<TFakeShell> shell = std::make_unique<TFakeShell>();
    TShellLink link{nullptr};
};

TEST_F(ShellLinkCallsTest, WriteSetsEveryPropertyInOrderThenSavesAndReleasesInOrder) {
    link.Arguments = "-quiet";
    link.Description = "Blinkwood";
    link.IconFile = "C:\\Icons\\divo.ico";
    // Reaches the shell as a signed number: 0xFFFFFFFE becomes the -2 in the expected call and in
    // the saved file.
    link.IconIndex = 0xFFFFFFFEu;
    // The recorded call shows this in decimal: 6 * 256 + 65 = 1601.
    link.HotKey = 0x0641;
    link.ProgramFile = "C:\\Apps\\divo.exe";
    link.WorkingDirectory = "D:\\Work\\";
    link.WindowState = TWindowState::wsMaximized;
    const auto before = Properties(link);

    link.Write();

    EXPECT_EQ(ShellCalls(), Framed({
                                "IShellLinkA::SetArguments \"-quiet\"",
                                "IShellLinkA::SetDescription \"Blinkwood\"",
                                "IShellLinkA::SetHotkey 1601",
                                "IShellLinkA::SetIconLocation \"C:\\Icons\\divo.ico\" -2",
                                "IShellLinkA::SetPath \"C:\\Apps\\divo.exe\"",
                                "IShellLinkA::SetShowCmd 3",
                                "IShellLinkA::SetWorkingDirectory \"D:\\Work\\\"",
                                "IPersistFile::Save \"Divo.lnk\" 0",
                            }));
    // WorkingDirectory was given, so Write had nothing to fill in and leaves the component as it
    // was.
    EXPECT_EQ(Properties(link), before);
    EXPECT_EQ(shell->File(LinkPath), (TLinkContents{"-quiet", "Blinkwood", "C:\\Icons\\divo.ico", -2,
                                                    "C:\\Apps\\divo.exe", "D:\\Work\\", 0x0641, 3}));
}

TEST_F(ShellLinkCallsTest, ReadLoadsThenGetsEveryPropertyInOrderAndKeepsLinkFile) {
    WriteLink(LinkPath,
              {"-quiet", "Blinkwood", "C:\\Icons\\divo.ico", -2, "C:\\Apps\\divo.exe", "D:\\Work\\", 0x0641, 6});
    // Old values that Read has to replace, so a property it skipped would show in the comparison.
    link.Arguments = "stale";
    link.IconIndex = 9;

    link.Read();

    // Load has to come first, since the getters answer from the loaded shortcut. One call brings
    // both the icon's path and its index, so seven getters fill eight properties; LinkFile, the
    // ninth, is the one Read leaves alone.
    EXPECT_EQ(ShellCalls(), Framed({
                                "IPersistFile::Load \"Divo.lnk\" 0",
                                "IShellLinkA::GetArguments 256",
                                "IShellLinkA::GetDescription 256",
                                "IShellLinkA::GetHotkey",
                                "IShellLinkA::GetIconLocation 256",
                                "IShellLinkA::GetPath 256 2",
                                "IShellLinkA::GetShowCmd",
                                "IShellLinkA::GetWorkingDirectory 256",
                            }));
    EXPECT_EQ(Properties(link),
              std::make_tuple(std::string("-quiet"), std::string("Blinkwood"), std::string("C:\\Icons\\divo.ico"),
                              0xFFFFFFFEu, std::uint16_t(0x0641), LinkPath, std::string("C:\\Apps\\divo.exe"),
                              TWindowState::wsMinimized, std::string("D:\\Work\\")));
}

TEST_F(ShellLinkCallsTest, ReadOfAMissingFileStillAsksEveryGetAndTakesAnEmptyShortcut) {
    link.LinkFile = "Missing.lnk";
    link.Arguments = "old";
    link.ProgramFile = "C:\\old.exe";
    link.HotKey = 7;
    link.WindowState = TWindowState::wsMaximized;
    link.Read();
    // Eight is the Load and the seven getters: Read goes on after asking for a file that isn't
    // there.
    EXPECT_EQ(ShellCalls().size(), Obtained.size() + 8 + Released.size());
    // The values set above are gone, and the window state has gone from maximized back to normal.
    // Reading a missing file thus resets the component instead of raising an error.
    EXPECT_EQ(Properties(link),
              std::make_tuple(std::string(), std::string(), std::string(), 0u, std::uint16_t(0),
                              std::string("Missing.lnk"), std::string(), TWindowState::wsNormal, std::string()));
    EXPECT_FALSE(shell->File("Missing.lnk"));
}

TEST_F(ShellLinkCallsTest, AShellWithoutTheObjectOrAnInterfaceChangesNothingAndReleasesWhatItGot) {
    // Each row lists the calls up to the step that fails, then the releases of what had been
    // obtained by then, newest first. When IPersistFile is refused, IShellLinkA is released and
    // then IUnknown; when creation fails, there is nothing to release.
    const struct {
        bool failCreate;
        std::string failInterface;
        Calls calls;
    } cases[] = {
        {true, "", {"CoCreateInstance CLSID_ShellLink 5 IUnknown"}},
        {false,
         "IShellLinkA",
         {"CoCreateInstance CLSID_ShellLink 5 IUnknown", "QueryInterface IShellLinkA", "Release IUnknown"}},
        {false,
         "IPersistFile",
         {"CoCreateInstance CLSID_ShellLink 5 IUnknown", "QueryInterface IShellLinkA", "QueryInterface IPersistFile",
          "Release IShellLinkA", "Release IUnknown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failCreate ? "creation" : c.failInterface);
        for (const bool writing : {false, true}) {
            Fresh();
            // These values differ from those of the component below, so a Read that carried on
            // after the failure would alter its properties.
            WriteLink("Old.lnk", {"-old", "old", "old.ico", 1, "C:\\old.exe", "C:\\", 9, 3});
            shell->FailCreate = c.failCreate;
            shell->FailInterface = c.failInterface;
            TShellLink l(nullptr);
            l.LinkFile = writing ? "New.lnk" : "Old.lnk";
            l.ProgramFile = "C:\\Apps\\divo.exe";  // an empty WorkingDirectory that Write would fill
            const auto before = Properties(l);
            try {
                // Read and Write obtain the shell's object in the same way, so one list of calls
                // serves for both.
                writing ? l.Write() : l.Read();
                ADD_FAILURE() << "no error";
            } catch (const EOleSysError& e) {
                // The type of the error has to fit the step: a failed creation raises
                // EOleSysError, a refused interface EIntfCastError with the interface's name in
                // its message.
                EXPECT_TRUE(c.failCreate);
                EXPECT_EQ(e.Message(), "Can't create the shell-link object: Class not registered");
            } catch (const EIntfCastError& e) {
                EXPECT_FALSE(c.failCreate);
                EXPECT_NE(e.Message().find(c.failInterface), std::string::npos) << e.Message();
            }
            EXPECT_EQ(ShellCalls(), c.calls);
            // Write fills an empty WorkingDirectory, but must not do so when it fails: the
            // component stays exactly as the caller left it, and no new shortcut appears.
            EXPECT_EQ(Properties(l), before);
            EXPECT_FALSE(shell->File("New.lnk"));
        }
    }
}

TEST_F(ShellLinkCallsTest, EveryTextIsReadThroughAnEmptiedBufferOf256) {
    const TLinkContents stored{"arguments", "description", "icon.ico", 4, "C:\\target.exe", "C:\\work\\", 0, 1};
    // Pairs each getter with the property it fills; the pointer to member lets one loop check them
    // in turn.
    const struct {
        std::string failing;
        std::string TShellLink::*property;
    } cases[] = {
        {"GetArguments", &TShellLink::Arguments},
        {"GetDescription", &TShellLink::Description},
        {"GetIconLocation", &TShellLink::IconFile},
        {"GetPath", &TShellLink::ProgramFile},
        {"GetWorkingDirectory", &TShellLink::WorkingDirectory},
    };
    for (const auto& c : cases) {
        Fresh();
        WriteLink(LinkPath, stored);
        shell->FailGet = c.failing;
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        // This text must be gone after Read although the getter fails: the property takes the
        // empty buffer's content, not its former value.
        l.*c.property = "previous";
        l.Read();
        EXPECT_EQ(l.*c.property, "") << c.failing << " left text behind";
    }

    Fresh();
    // 300 characters don't fit into a buffer of 256 that also holds the terminating NUL, so 255 of
    // them arrive and the rest is cut without an error.
    const std::string longText(300, 'x');
    WriteLink(LinkPath, {longText, longText, longText, 0, longText, longText, 0, 1});
    link.Read();
    for (const std::string* text :
         {&link.Arguments, &link.Description, &link.IconFile, &link.ProgramFile, &link.WorkingDirectory})
        EXPECT_EQ(*text, std::string(255, 'x'));
}

TEST_F(ShellLinkCallsTest, ShowCommandsMapBothWaysAndOthersKeepTheState) {
    using enum TWindowState;
    // The columns are the command in the file, the component's state before and after Read, and
    // the command a following Write saves. 1, 3 and 6 each select a state, and the other values
    // leave it alone: 7 read into a maximized component is saved as 3, into a minimized one as 6.
    // Even 2, which Win32 also uses for a minimized window, changes nothing.
    const struct {
        int stored;
        TWindowState before, after;
        int written;
    } cases[] = {
        {1, wsMaximized, wsNormal, 1},    {3, wsNormal, wsMaximized, 3},     {6, wsNormal, wsMinimized, 6},
        {7, wsMaximized, wsMaximized, 3}, {7, wsMinimized, wsMinimized, 6},  {2, wsNormal, wsNormal, 1},
        {0, wsMinimized, wsMinimized, 6}, {-1, wsMaximized, wsMaximized, 3},
    };
    for (const auto& c : cases) {
        Fresh();
        WriteLink(LinkPath, {"", "", "", 0, "C:\\a.exe", "C:\\", 0, c.stored});
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        l.WindowState = c.before;
        l.Read();
        EXPECT_EQ(l.WindowState, c.after) << c.stored;
        // Saved under another name, so the command checked below can't be the one planted for
        // Read.
        l.LinkFile = "Copy.lnk";
        l.Write();
        EXPECT_EQ(shell->File("Copy.lnk")->ShowCmd, c.written) << c.stored;
    }
}

TEST_F(ShellLinkCallsTest, ANewComponentWritesShowCommand1HotKey0AndNoIconEvenWithAnIndex) {
    link.IconIndex = 5;
    link.Write();
    // SetIconLocation is absent: without an IconFile the icon is not set, and the index 5 goes
    // nowhere.
    EXPECT_EQ(ShellCalls(), Framed({
                                "IShellLinkA::SetArguments \"\"",
                                "IShellLinkA::SetDescription \"\"",
                                "IShellLinkA::SetHotkey 0",
                                "IShellLinkA::SetPath \"\"",
                                "IShellLinkA::SetShowCmd 1",
                                "IShellLinkA::SetWorkingDirectory \"\"",
                                "IPersistFile::Save \"Divo.lnk\" 0",
                            }));
    // The saved file equals an empty shortcut, so a default component and a default TLinkContents
    // must keep agreeing, the show command 1 included.
    EXPECT_EQ(shell->File(LinkPath), TLinkContents{});
}

TEST_F(ShellLinkCallsTest, AnEmptyWorkingFolderBecomesTheTargetsFolderAndStays) {
    // The folder is the program's path up to and including its last backslash or colon: C:divo.exe
    // gives C:, while a bare divo.exe has neither and gives nothing. A folder that was set is kept
    // as it stands, with no backslash added.
    const struct {
        std::string program, working, expected;
    } cases[] = {
        {"C:\\Program Files\\Divo\\divo.exe", "", "C:\\Program Files\\Divo\\"},
        {"C:divo.exe", "", "C:"},
        {"\\\\server\\share\\divo.exe", "", "\\\\server\\share\\"},
        {"divo.exe", "", ""},
        {"", "", ""},
        {"C:\\Apps\\divo.exe", "D:\\Elsewhere", "D:\\Elsewhere"},
    };
    for (const auto& c : cases) {
        Fresh();
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        l.ProgramFile = c.program;
        l.WorkingDirectory = c.working;
        l.Write();
        // The derived folder is put into the component as well as the file. A later Write with
        // another ProgramFile would therefore find it filled and keep the first target's folder.
        EXPECT_EQ(l.WorkingDirectory, c.expected) << c.program;
        EXPECT_EQ(shell->File(LinkPath)->WorkingDirectory, c.expected) << c.program;
    }
}

TEST_F(ShellLinkCallsTest, BadPropertiesAreRefusedBeforeTheShellIsAsked) {
    using namespace std::string_literals;
    // Positions count from 0: Divo.lnk takes up 0 to 7, so the NUL after it is at 8. The s suffix
    // on the literals keeps what follows the NUL; converted from a plain character pointer, the
    // string would end there and hold nothing to refuse.
    const struct {
        bool reading;
        void (*spoil)(TShellLink&);
        std::string message;
    } cases[] = {
        {false, [](TShellLink& l) { l.WindowState = static_cast<TWindowState>(7); },
         "TShellLink.WindowState holds 7, which is no window state"},
        {false, [](TShellLink& l) { l.LinkFile = "Divo.lnk\0.txt"s; },
         "TShellLink.LinkFile holds a NUL character at position 8"},
        {false, [](TShellLink& l) { l.Arguments = "-a\0-b"s; },
         "TShellLink.Arguments holds a NUL character at position 2"},
        {true, [](TShellLink& l) { l.LinkFile = "\0Divo.lnk"s; },
         "TShellLink.LinkFile holds a NUL character at position 0"},
    };
    for (const auto& c : cases) {
        Fresh();
        WriteLink(LinkPath, {"-x", "", "", 0, "C:\\a.exe", "C:\\", 0, 1});
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        c.spoil(l);
        // Taken after the spoiling, so the comparison below also shows that the bad value is left
        // in place and not corrected.
        const auto before = Properties(l);
        try {
            c.reading ? l.Read() : l.Write();
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // Not even the creation of the object is recorded, so the properties are checked before
        // anything is obtained that would need releasing.
        EXPECT_TRUE(ShellCalls().empty()) << c.message;
        EXPECT_EQ(Properties(l), before) << c.message;
    }
}

}  // namespace
