/*
 * Checks the ini rules at two levels: IniText's functions work on text in memory, and TIniFile
 * applies them to a file that it replaces whole. The text tests fix what is read, what an edit may
 * touch and which bytes count as UTF-16. The file tests make a replacement fail on purpose and
 * require the old content to survive, both on disk and in the reader's later answers. Each of them
 * resets the headless state first and then works in a temporary folder, which the relative file
 * names depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Exception.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"

namespace {

TEST(IniText, ReadingRules) {
    // The line ends are mixed on purpose: LF, CRLF and a lone CR each end a line, so "Crlf=yes"
    // and "Cr=too" are two keys.
    const std::string text =
        "top=before any section\n"
        "[Face]\n"
        "; Sep=99\n"
        "  Sep  =  18  \n"
        "sep=5\n"
        "Quoted=\"a, b\"\n"
        "Single='x'\n"
        "Lopsided=\"x\n"
        "Empty=\n"
        "[FACE]\n"
        "CenterX=1\n"
        "[Other]\r\n"
        "Crlf=yes\r"
        "Cr=too\r"
        "[Blank]\n";
    const struct {
        std::string section, key;
        std::optional<std::string> value;
    } cases[] = {
        {"Face", "Sep", "18"},       // blanks trimmed, first key wins, comment ignored
        {"face", "SEP", "18"},       // names compare without letter case
        {"Face", "Quoted", "a, b"},  // matching quotes go
        {"Face", "Single", "x"},       {"Face", "Lopsided", "\"x"},
        {"Face", "Empty", ""},         {"Face", "CenterX", std::nullopt},  // a repeated section is not read
        {"Face", "top", std::nullopt}, {"Other", "Crlf", "yes"},
        {"Other", "Cr", "too"},        {"Missing", "Sep", std::nullopt},
        {" Face ", " Sep", "18"},  // the names asked for are trimmed too, as the system's profile functions do
    };
    for (const auto& c : cases) EXPECT_EQ(IniText::Find(text, c.section, c.key), c.value) << c.section << "." << c.key;
    EXPECT_TRUE(IniText::HasSection(text, "face"));
    EXPECT_FALSE(IniText::HasSection(text, "Blank"));  // an empty section counts as missing
    EXPECT_FALSE(IniText::HasSection(text, "Nowhere"));
}

TEST(IniText, Integers) {
    // The whole text must be a number within 32 bits: 2147483647 passes and one more does not. The
    // value of twenty nines would not fit 64 bits either, so it must be refused and not wrapped
    // round.
    const struct {
        std::string text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"-50", -50},
        {"+7", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IniText::ParseInteger(c.text), c.value) << c.text;
}

TEST(IniText, WritingChangesOnlyWhatItMust) {
    // A changed value keeps the blanks around it: "B = 2 " becomes "B = 9 ". A new key goes after
    // its section's last line that is not blank, and a new section at the end of the text. New
    // lines take the line end already in use, or CRLF where there is none. Of two sections with
    // one name the first is written, being the one that is read.
    const struct {
        std::string before, section, key, value, after;
    } cases[] = {
        {"[S]\r\nA=1\r\nB = 2 \r\n", "s", "b", "9", "[S]\r\nA=1\r\nB = 9 \r\n"},
        {"[S]\nA=1\n\n[T]\nA=1\n", "S", "New", "x", "[S]\nA=1\nNew=x\n\n[T]\nA=1\n"},
        {"[S]\nA=1", "S", "New", "x", "[S]\nA=1\nNew=x"},
        {"[S]\rA=1\r", "T", "K", "v", "[S]\rA=1\r[T]\rK=v\r"},
        {"; only a comment", "S", "K", "v", "; only a comment\r\n[S]\r\nK=v\r\n"},
        {"", "S", "K", "v", "[S]\r\nK=v\r\n"},
        {"[S]\n;c\nK=1\n[S]\nK=2\n", "S", "K", "3", "[S]\n;c\nK=3\n[S]\nK=2\n"},
        {"[E]\n[S]\nK=1\n", "E", "K", "v", "[E]\nK=v\n[S]\nK=1\n"},
        // Mixed line ends: the new line ends as the one before it, so the blank line stays one.
        {"[S]\rA=1\n\n[T]\n", "S", "K", "v", "[S]\rA=1\nK=v\n\n[T]\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IniText::Write(c.before, c.section, c.key, c.value), c.after) << c.before;
}

TEST(IniText, ErasingASection) {
    // The blank lines after a section go with it, so erasing B leaves the single blank line
    // between A and C. A name that is not there leaves the text unchanged.
    const struct {
        std::string before, section, after;
    } cases[] = {
        {"[A]\r\nK=1\r\n\r\n[B]\r\nK=2\r\n\r\n[C]\r\nK=3\r\n", "b", "[A]\r\nK=1\r\n\r\n[C]\r\nK=3\r\n"},
        {"[A]\nK=1\n[B]\nK=2", " B ", "[A]\nK=1\n"},                // the last section, its last line unended
        {"[B]\nK=1\n[A]\n[b]\nK=2\n", "B", "[A]\n"},                // every section of the name: none of it reads
        {"\xEF\xBB\xBF[B]\nK=1\n[A]\n", "B", "\xEF\xBB\xBF[A]\n"},  // the mark stays
        {"top=1\n[A]\nK=1\n", "Missing", "top=1\n[A]\nK=1\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IniText::EraseSection(c.before, c.section), c.after) << c.before;
}

TEST(IniText, Utf16IsKnownByItsMarkOrByNulsThroughItsFirstLine) {
    using namespace std::string_literals;
    // The s suffix keeps the NULs inside each string; a plain literal would be cut at the first
    // one. Without a mark, the NULs must alternate with characters through the whole first line,
    // so one stray NUL in an ordinary file does not count, nor do NULs alone.
    const struct {
        std::string bytes;
        bool utf16;
    } cases[] = {
        {"\xFF\xFE[\0S\0"s, true},
        {"\xFE\xFF\0[\0S"s, true},
        {"[\0S\0]\0\r\0\n\0N\0"s, true},                    // little-endian, no mark
        {"\0[\0S\0]\0\r\0\n"s, true},                       // big-endian, no mark
        {"\r\0\n\0[\0S\0]\0"s, true},                       // a blank first line
        {"A\0rest of the line\r\n[Settings]\r\n"s, false},  // one NUL, second byte
        {"\0[Settings]\r\n"s, false},
        {"[\0S\0]\0xy\r\n"s, false},  // the line goes on without NULs
        {"[Settings]\r\nN\0a\0"s, false},
        {"A\0"s, true},
        {"A"s, false},
        {""s, false},
        {"\0\0\0\0"s, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Spells out the NULs, so that a failing case can be told from its message.
        for (const char b : c.bytes) shown += b == '\0' ? std::string("\\0") : std::string(1, b);
        EXPECT_EQ(IniText::IsUtf16(c.bytes), c.utf16) << shown;
    }
}

TEST(IniFile, ManyChangesReplaceTheFileOnceAndAFailureChangesNothing) {
    Headless::Reset();
    Headless::TTempFolder folder;
    const std::string before = "[Settings]\r\nNames=A,B\r\n\r\n[A]\r\nSep=1\r\n";
    folder.Write("settings.ini", before);
    TIniFile ini("./settings.ini");
    // The order matters for the result: Sep creates the section New and Added then goes below it.
    const std::vector<TIniChange> add = {TIniChange::Write("Settings", "Names", "A,B,New"),
                                         TIniChange::Write("New", "Sep", "7"), TIniChange::Write("New", "Added", "1")};
    // This fails one replacement only, so the same changes can be applied again below without
    // resetting anything.
    Headless::FailNextReplace("disk full");
    EXPECT_THROW(ini.Apply(add), EIniFileException);
    EXPECT_EQ(folder.Read("settings.ini"), before);

    Headless::ClearLog();
    ini.Apply(add);
    // One write for three changes: were each change written by itself, a failure between them
    // could leave a name in Names without its section.
    EXPECT_EQ(std::count(Headless::Log().begin(), Headless::Log().end(), "Write ./settings.ini"), 1);
    EXPECT_EQ(folder.Read("settings.ini"),
              "[Settings]\r\nNames=A,B,New\r\n\r\n[A]\r\nSep=1\r\n[New]\r\nSep=7\r\nAdded=1\r\n");
    // Undone, byte for byte.
    ini.Apply({TIniChange::Write("Settings", "Names", "A,B"), TIniChange::Erase("New")});
    EXPECT_EQ(folder.Read("settings.ini"), before);
}

// One reader, its reads and writes interleaved: every read sees every write before it (and no
// failed one), as a new reader of the file would, however the lines around it moved.
TEST(IniFile, ReadsAndWritesInterleavedOnOneReader) {
    Headless::Reset();
    Headless::TTempFolder folder;
    folder.Write("settings.ini",
                 "\xEF\xBB\xBF[Face]\r\nSep = 7 \r\n; Dim=1\r\n\r\n[Other]\r\nName='q'\r\n[face]\r\nSep=99\r\n");
    enum Op { Read, Exists, Write, FailedWrite, Erase };
    const struct {
        // The steps depend on each other, as each works on the file that the earlier ones left.
        // Writing 12345 over 7 makes the text four bytes longer, so a reader that remembered
        // positions from before would read Dim and Name from the wrong place. The failed write of
        // 1 must leave 12345 to be read.
        Op op;
        std::string section, key, value;
        std::optional<std::string> read;  // what Read gives; for Exists, "yes" or nothing
    } steps[] = {
        {Read, "Face", "Sep", "", "7"},
        {Write, "FACE", "Dim", "3", {}},  // after the comment, before the blank line
        {Read, "face", " dim ", "", "3"},
        {Read, "Face", "Sep", "", "7"},
        {Write, "Face", "Sep", "12345", {}},  // longer: the lines after it move
        {Read, "Face", "Dim", "", "3"},
        {Read, "Other", "Name", "", "q"},
        {Exists, "New", "", "", std::nullopt},
        {Write, "New", "K", "v", {}},
        {Read, "New", "K", "", "v"},
        {Exists, "New", "", "", "yes"},
        {FailedWrite, "Face", "Sep", "1", {}},
        {Read, "Face", "Sep", "", "12345"},
        {Erase, "Face", "", "", {}},  // every section of the name goes
        {Read, "Face", "Sep", "", std::nullopt},
        {Exists, "Face", "", "", std::nullopt},
        {Read, "Other", "Name", "", "q"},
        {Write, "Face", "Sep", "5", {}},
        {Read, "Face", "Sep", "", "5"},
        {Read, "Face", "Dim", "", std::nullopt},
    };
    TIniFile ini("./settings.ini");
    const std::pair<std::string, std::string> probes[] = {
        {"Face", "Sep"}, {"Face", "Dim"}, {"Other", "Name"}, {"New", "K"}};
    int n = 0;
    for (const auto& s : steps) {
        ++n;
        switch (s.op) {
            case Read:
                // The default stands for a missing key, so a key that is absent and one that is
                // empty give different answers.
                EXPECT_EQ(ini.ReadString(s.section, s.key, "<none>"), s.read.value_or("<none>")) << n;
                break;
            case Exists:
                EXPECT_EQ(ini.SectionExists(s.section), s.read.has_value()) << n;
                break;
            case Write:
                ini.WriteString(s.section, s.key, s.value);
                break;
            case FailedWrite:
                Headless::FailNextReplace("disk full");
                EXPECT_THROW(ini.WriteString(s.section, s.key, s.value), EIniFileException) << n;
                break;
            case Erase:
                ini.EraseSection(s.section);
                break;
        }
        // A new reader knows only what is on disk, which makes it the measure for the long-lived
        // one. The probes run after every step, also after the failed write, and cover keys and
        // sections that are missing at that moment.
        TIniFile fresh("./settings.ini");
        for (const auto& [section, key] : probes) {
            EXPECT_EQ(ini.ReadString(section, key, "<none>"), fresh.ReadString(section, key, "<none>"))
                << n << " " << section << "." << key;
            EXPECT_EQ(ini.SectionExists(section), fresh.SectionExists(section)) << n << " " << section;
        }
    }
    // Both Face sections are gone, the later write put a new one at the end, and the mark is still
    // the first thing in the file.
    EXPECT_EQ(folder.Read("settings.ini"), "\xEF\xBB\xBF[Other]\r\nName='q'\r\n[New]\r\nK=v\r\n[Face]\r\nSep=5\r\n");
}

TEST(IniFile, MissingFileReadsAsEmptyAndAWriteCreatesIt) {
    Headless::Reset();
    Headless::TTempFolder folder;
    TIniFile ini("./settings.ini");
    EXPECT_EQ(ini.ReadString("S", "K", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("S", "K", 42), 42);
    EXPECT_FALSE(ini.SectionExists("S"));
    ini.WriteInteger("S", "K", -5);
    // Read through a second object, so the value must have come from the file and not from the
    // first one's memory.
    EXPECT_EQ(TIniFile("./settings.ini").ReadInteger("S", "K", 0), -5);
    EXPECT_EQ(folder.Read("settings.ini"), "[S]\r\nK=-5\r\n");
}

TEST(IniFile, AnInterruptedWriteLeavesTheOldFileIntact) {
    Headless::Reset();
    Headless::TTempFolder folder;
    folder.Write("settings.ini", "[S]\nK=1\n");
    TIniFile ini("./settings.ini");
    Headless::FailNextReplace("interrupted");
    EXPECT_THROW(ini.WriteInteger("S", "K", 2), EIniFileException);
    EXPECT_EQ(folder.Read("settings.ini"), "[S]\nK=1\n");
    // The same object must still work after the failure, and the 2 that was refused must not turn
    // up in the file.
    ini.WriteInteger("S", "K", 3);
    EXPECT_EQ(folder.Read("settings.ini"), "[S]\nK=3\n");
}

TEST(IniFile, AWriteIntoAMissingFolderNamesTheFile) {
    Headless::Reset();
    Headless::TTempFolder folder;
    TIniFile ini("./nowhere/settings.ini");
    // Caught by hand because the message is checked too: it has to hold the path as it was given.
    // An exception of another type is not caught here and fails the test.
    try {
        ini.WriteInteger("S", "K", 1);
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_NE(std::string(e.what()).find("./nowhere/settings.ini"), std::string::npos) << e.what();
    }
}

}  // namespace
