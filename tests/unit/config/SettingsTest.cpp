/*
 * Loads and saves the [Settings] section through a bare form and compares fields, message boxes
 * and file bytes. LoadSettings splits Names into the catalogue, corrects Guy against its size and
 * X and Y against the desktop, and moves the form there. SaveSettings goes the other way, writing
 * the current face and the form's position into the existing text. Fatal errors are logged as a
 * box followed by Terminate, yet the call returns, so the form must be left in a usable state.
 */
#include "config/Settings.h"
#include "tests/unit/Fixture.h"

namespace {

const std::string CorruptMessage = "Fatal Error|Missing or corrupt file 'glimsy.ini'\nPlease re-install the program";

// A comma ends an entry, and text left after the last comma makes one more. So "Oval,Tall," has
// two entries, "," has one empty entry and an empty text has none. Spaces are kept as part of the
// name.
TEST(SplitNames, CommasAreTheOnlySeparators) {
    const struct {
        std::string names;
        std::vector<std::string> catalogue;
    } cases[] = {
        {"Oval,Tall,Wide", {"Oval", "Tall", "Wide"}},
        {"Oval,Tall,", {"Oval", "Tall"}},
        {"Oval,,Tall", {"Oval", "", "Tall"}},
        {",Oval", {"", "Oval"}},
        {",", {""}},
        {"Oval", {"Oval"}},
        {"Oval, Tall", {"Oval", " Tall"}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitNames(c.names), c.catalogue) << c.names;
}

class SettingsTest : public DivoTest {};

// An absent or unreadable value takes the default, 1 for Guy, 824 for X and 0 for Y, while a Guy
// outside the catalogue becomes 0. The right and bottom limits are inclusive: X=1024 stays and
// X=1025 goes back to 824. Small negative positions stay, as they leave a face partly off the
// screen.
TEST_F(SettingsTest, DefaultsAndCorrectionsOnA1024By768Screen) {
    const struct {
        std::string keys;  // lines of [Settings] besides Names
        std::string names;
        std::int32_t guy, x, y;
    } cases[] = {
        {"", "A,B,C", 1, 824, 0},
        {"", "A", 0, 824, 0},  // the default 1 is not below a count of one
        {"Guy=2\nX=10\nY=20", "A,B,C", 2, 10, 20},
        {"Guy=3", "A,B,C", 0, 824, 0},
        {"Guy=-1", "A,B,C", 0, 824, 0},
        {"Guy=abc\nX=\nY=1.5", "A,B,C", 1, 824, 0},
        {"X=1024", "A", 0, 1024, 0},
        {"X=1025", "A", 0, 824, 0},
        {"X=-300", "A", 0, -300, 0},
        {"Y=768", "A", 0, 824, 768},
        {"Y=769", "A", 0, 824, 0},
        {"Y=-50", "A", 0, 824, -50},
        {"X=99999999999", "A", 0, 824, 0},
    };
    for (const auto& c : cases) {
        Headless::Reset();
        Ini("[Settings]\n" + c.keys + "\nNames=" + c.names + "\n");
        TForm1& f = Bare();
        f.LoadSettings();
        EXPECT_EQ(f.CurrentFace, c.guy) << c.keys;
        EXPECT_EQ(f.X, c.x) << c.keys;
        EXPECT_EQ(f.Y, c.y) << c.keys;
        EXPECT_EQ(f.Left(), c.x);
        EXPECT_EQ(f.Top(), c.y);
        EXPECT_TRUE(MessageBoxes().empty()) << c.keys;
    }
}

TEST_F(SettingsTest, CatalogueKeepsNamesAsSplit) {
    Ini("[Settings]\nNames=Oval, Tall,,Wide,\n");
    TForm1& f = Bare();
    f.LoadSettings();
    ASSERT_EQ(f.Catalogue.Count(), 4);
    EXPECT_EQ(f.Catalogue.Name(1), " Tall");
    EXPECT_EQ(f.Catalogue.Name(2), "");
    // The catalogue is a value of the form, not a control on the face.
    for (int i = 0; i < f.ComponentCount(); ++i) EXPECT_EQ(dynamic_cast<TMemo*>(f.Components(i)), nullptr);
}

// The limits come from the whole desktop, not the first screen: Y=900 would be refused at a height
// of 768 but fits the 1024 set here.
TEST_F(SettingsTest, APositionOnASecondMonitorIsKept) {
    Headless::SetDesktopRect({-1280, 0, 1024, 1024});
    Ini("[Settings]\nX=-900\nY=900\nNames=A\n");
    TForm1& f = Bare();
    f.LoadSettings();
    EXPECT_EQ(f.X, -900);
    EXPECT_EQ(f.Y, 900);
}

// Terminate only asks for the end, so LoadSettings carries on and fills in one entry, "error".
// Code that runs afterwards can then still use face 0.
TEST_F(SettingsTest, MissingFileReportsThenGoesOnWithDefaults) {
    TForm1& f = Bare();
    f.LoadSettings();
    EXPECT_EQ(Log(), (std::vector<std::string>{"MessageBox " + CorruptMessage, "Terminate"}));
    ASSERT_EQ(f.Catalogue.Count(), 1);
    EXPECT_EQ(f.Catalogue.Name(0), "error");
    EXPECT_EQ(f.CurrentFace, 0);
    EXPECT_EQ(f.X, 824);
    EXPECT_EQ(f.Y, 0);
}

// An empty Names is treated as damage even though a section [error] exists. Only a Names key that
// is absent gets the "error" entry without a message, as the next test shows.
TEST_F(SettingsTest, EmptyNamesIsADamagedFile) {
    Ini("[Settings]\nGuy=0\nNames=\n[error]\nExpr=0\n");
    TForm1& f = Bare();
    f.LoadSettings();
    EXPECT_EQ(Log(), (std::vector<std::string>{"MessageBox " + CorruptMessage, "Terminate"}));
    ASSERT_EQ(f.Catalogue.Count(), 1);
    EXPECT_EQ(f.Catalogue.Name(0), "error");
}

TEST_F(SettingsTest, MissingNamesGivesTheErrorEntrySilently) {
    Ini("[Settings]\nGuy=0\n");
    TForm1& f = Bare();
    f.LoadSettings();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(f.Catalogue.Name(0), "error");
}

// The message has to quote the name and state the limit, so the user can find the entry to
// shorten.
TEST_F(SettingsTest, ANameBeyond31CharactersIsRefused) {
    const std::string longName(32, 'x');
    Ini("[Settings]\nNames=Ok," + longName + "\n");
    TForm1& f = Bare();
    f.LoadSettings();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    const std::string box = MessageBoxes()[0];
    EXPECT_EQ(box.rfind("Fatal Error|", 0), 0u) << box;
    EXPECT_NE(box.find(longName), std::string::npos) << box;
    EXPECT_NE(box.find("31 characters"), std::string::npos) << box;
    EXPECT_EQ(Log().back(), "Terminate");
}

TEST_F(SettingsTest, ThirtyOneCharactersAreFine) {
    Ini("[Settings]\nNames=" + std::string(31, 'x') + "\n");
    Bare().LoadSettings();
    EXPECT_TRUE(Log().empty());
}

// The section and key are found whatever their case and keep their spelling and spacing. The value
// is replaced to the end of the line, so "; old" goes with the 7. X and Y, which are absent, are
// added after the section's last key and before the blank line, with the file's own line ends.
TEST_F(SettingsTest, SaveKeepsEveryOtherByte) {
    const std::string before =
        "; Blinkwood Divo\r\n"
        "\r\n"
        "[settings]\r\n"
        "  Names = Oval,Tall   \r\n"
        "guy = 7 ; old\r\n"
        "\r\n"
        "[Oval]\r\n"
        "NumRegs=1\r\n"
        "PointList=\"0,0,10,0,10,10\"\r\n";
    Ini(before);
    TForm1& f = Bare();
    f.CurrentFace = 1;
    f.SetBounds(-20, 300, 10, 10);
    f.SaveSettings();
    EXPECT_EQ(ReadIni(),
              "; Blinkwood Divo\r\n"
              "\r\n"
              "[settings]\r\n"
              "  Names = Oval,Tall   \r\n"
              "guy = 1\r\n"
              "X=-20\r\n"
              "Y=300\r\n"
              "\r\n"
              "[Oval]\r\n"
              "NumRegs=1\r\n"
              "PointList=\"0,0,10,0,10,10\"\r\n");
}

TEST_F(SettingsTest, SaveCreatesAMissingFile) {
    TForm1& f = Bare();
    f.CurrentFace = 0;
    f.SetBounds(824, 0, 10, 10);
    f.SaveSettings();
    EXPECT_EQ(ReadIni(), "[Settings]\r\nGuy=0\r\nX=824\r\nY=0\r\n");
}

// The new text goes to glimsy.ini.new, which then replaces the old file in one step, so a failure
// there leaves the old one whole. The temporary file must not stay behind.
TEST_F(SettingsTest, AFailedSaveSaysWhyOnceAndLeavesTheOldFileWhole) {
    const std::string before = "[Settings]\nGuy=2\nX=1\nY=2\nNames=A,B,C\n";
    Ini(before);
    TForm1& f = Bare();
    f.CurrentFace = 0;
    Headless::FailNextReplace("No space left on device");
    f.SaveSettings();
    EXPECT_EQ(ReadIni(), before);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_NE(MessageBoxes()[0].find("glimsy.ini"), std::string::npos);
    EXPECT_NE(MessageBoxes()[0].find("No space left on device"), std::string::npos);
    EXPECT_FALSE(FileExists("glimsy.ini.new"));
}

// On POSIX systems, replacing a file by renaming another over it needs rights to the folder, not
// to the file, so the save has to respect the read-only setting itself.
TEST_F(SettingsTest, AReadOnlyFileIsNotReplaced) {
    const std::string before = "[Settings]\nGuy=2\nNames=A,B,C\n";
    Ini(before);
    std::filesystem::permissions("glimsy.ini", std::filesystem::perms::owner_read);
    TForm1& f = Bare();
    f.SaveSettings();
    // Restored before the checks, since a failed ASSERT leaves the test at once and would leave
    // the file read-only.
    std::filesystem::permissions("glimsy.ini", std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadIni(), before);
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_NE(MessageBoxes()[0].find("glimsy.ini"), std::string::npos);
}

}  // namespace
