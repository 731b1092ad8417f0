/*
 * Pins down desktop autostart entries in both directions: Text composes an entry from a program
 * path, a folder and the entry's earlier text, and Read splits one into program, arguments, folder
 * and an off switch. The round trip shows that what Text escapes, Read unescapes. Rewriting an
 * existing entry must keep what the user put there, apart from the lines that Text owns.
 */
#include <gtest/gtest.h>

#include "platform/DesktopEntry.h"

namespace {

TEST(DesktopEntry, ANewEntryStartsTheProgramInItsFolder) {
    EXPECT_EQ(DesktopEntry::Text("/usr/bin/blinkwood-divo", "/usr/bin/", ""),
              "[Desktop Entry]\nType=Application\nName=Blinkwood Divo\nComment=A face whose eyes follow the cursor\n"
              "Exec=/usr/bin/blinkwood-divo\nPath=/usr/bin/\nIcon=blinkwood-divo\nTerminal=false\n");
}

TEST(DesktopEntry, AnyProgramPathAndFolderReadBackAsWritten) {
    const struct {
        std::string program, exec, folder;
    } cases[] = {
        {"/opt/divo/blinkwood-divo", "/opt/divo/blinkwood-divo", "/opt/divo/"},
        {"/home/ann/My Apps/divo", "\"/home/ann/My Apps/divo\"", "/home/ann/My Apps/"},
        {"/home/ann/100%/divo", "/home/ann/100%%/divo", "/home/ann/100%/"},
        {"/tmp/$HOME \"x\"/d`v", "\"/tmp/\\\\$HOME \\\\\"x\\\\\"/d\\\\`v\"", "/tmp/$HOME \"x\"/"},
        {"/tmp/back\\slash", "\"/tmp/back\\\\\\\\slash\"", "/tmp/a\\b/"},
        {"/tmp/tab\tline\nend", "\"/tmp/tab\\tline\\nend\"", " /lead"},
    };
    for (const auto& c : cases) {
        const std::string text = DesktopEntry::Text(c.program, c.folder, "");
        // The line ends on both sides make this match a whole line, so a stray quote or argument
        // fails it.
        EXPECT_NE(text.find("\nExec=" + c.exec + "\n"), std::string::npos) << text;
        const DesktopEntry::TEntry e = DesktopEntry::Read(text);
        EXPECT_EQ(e.Program, c.program);
        EXPECT_EQ(e.Folder, c.folder);
        EXPECT_EQ(e.Arguments, "");
        EXPECT_FALSE(e.Off);
    }
}

TEST(DesktopEntry, WritingAgainKeepsTheOtherLinesAndTheArgumentsAndSwitchesItOn) {
    // The CRLF ends come out as LF, Exec and Path move up under the group's header, and both
    // switches go. The menu group's Exec must stay as it is.
    const std::string before =
        "# mine\r\n[Desktop Entry]\r\nName=Divo\r\nName[it]=Divo\r\nExec=/old/divo --quiet %U\r\nHidden=true\r\n"
        "X-GNOME-Autostart-enabled=false\r\nPath=/old/\r\n\r\n[Desktop Action Menu]\r\nExec=/old/divo --menu\r\n";
    const std::string after = DesktopEntry::Text("/new/divo", "/new/", before);
    EXPECT_EQ(after,
              "# mine\n[Desktop Entry]\nExec=/new/divo --quiet %U\nPath=/new/\nName=Divo\nName[it]=Divo\n\n"
              "[Desktop Action Menu]\nExec=/old/divo --menu\n");
    const DesktopEntry::TEntry e = DesktopEntry::Read(after);
    EXPECT_EQ(e.Program, "/new/divo");
    // The blank before the first argument belongs to Arguments.
    EXPECT_EQ(e.Arguments, " --quiet %U");
    EXPECT_FALSE(e.Off);
}

TEST(DesktopEntry, ReadingTakesTheEntrysOwnGroupAndItsSwitches) {
    // Without the group Off is still false, so only an empty Program tells that there is nothing
    // to start.
    const struct {
        std::string what, text, program;
        bool off;
    } cases[] = {
        {"Hidden=true", "[Desktop Entry]\nExec=/a\nHidden=true\n", "/a", true},
        {"Hidden=false", "[Desktop Entry]\nExec=/a\nHidden=false\n", "/a", false},
        {"the desktop's switch off", "[Desktop Entry]\nExec=/a\nX-GNOME-Autostart-enabled = false\n", "/a", true},
        {"the desktop's switch on", "[Desktop Entry]\nExec=/a\nX-GNOME-Autostart-enabled=true\n", "/a", false},
        {"another group's keys", "[Desktop Action x]\nExec=/b\nHidden=true\n[Desktop Entry]\nExec=/a\n", "/a", false},
        {"the first Exec", "[Desktop Entry]\nExec=/a -x\nExec=/b\n", "/a", false},
        {"an unclosed quote", "[Desktop Entry]\nExec=\"/a b\n", "/a b", false},
        {"no group at all", "Exec=/a\n", "", false},
        {"an empty file", "", "", false},
    };
    for (const auto& c : cases) {
        const DesktopEntry::TEntry e = DesktopEntry::Read(c.text);
        EXPECT_EQ(e.Program, c.program) << c.what;
        EXPECT_EQ(e.Off, c.off) << c.what;
    }
}

}  // namespace
