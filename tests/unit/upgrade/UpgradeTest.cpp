/*
 * Checks how a newly shipped settings file and its faces are combined with what a user already
 * has, first on text alone and then on real folders. MergeSettings and KeepUserFaces take two
 * texts and return a plan holding the text, names, picture moves and notes, so most cases need no
 * disk. UpgradeFolder, KeepUserFacesIn and CountUserFacesIn work on temporary folders, where the
 * numbered pictures have to follow their faces. Most tests use the shared text After as the
 * shipped file, so a change to its names or their order shifts the expected numbers all through.
 */
#include <gtest/gtest.h>

#include "config/Settings.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"
#include "upgrade/Upgrade.h"

namespace {

// Read as raw bytes, so the line ends reach the merge as they are on disk and the byte for byte
// comparison means something.
std::string Shipped() {
    const std::vector<std::uint8_t> b = ReadFileBytes(std::string(DIVO_SOURCE_DIR) + "/data/glimsy.ini");
    return std::string(b.begin(), b.end());
}

std::string Value(const std::string& text, const std::string& section, const std::string& key) {
    return IniText::Find(text, section, key).value_or("<none>");
}

// Two faces shipped before, one changed and one added by the new version.
const std::string Before =
    "; my notes\n[Settings]\nGuy=1\nX=5\nY=-6\nSound=off\nNames=Oval,Tall\n\n"
    "[Oval]\nNumRegs=1\nSep=7\n\n[Tall]\nNumRegs=1\nSep=8\n";
// Wide stands first, so Oval and Tall move from numbers 0 and 1 to 1 and 2. The CRLF line ends
// differ from the LF of Before, which lets a test see whose line ends the merged text takes.
const std::string After =
    "[Settings]\r\nGuy=0\r\nX=200\r\nY=150\r\nBlink=1\r\nNames=Wide,Oval,Tall\r\n\r\n"
    "[Wide]\r\nSep=9\r\n\r\n[Oval]\r\nNumRegs=2\r\nSep=6\r\n\r\n[Tall]\r\nNumRegs=1\r\nSep=5\r\n";

TEST(UpgradeMerge, AnUntouchedFileBecomesTheShippedOneByteForByte) {
    const std::string s = Shipped();
    // The same text serves as the installed and the shipped file, so nothing is the user's and no
    // picture has to move.
    const TUpgradePlan p = MergeSettings(s, s);
    EXPECT_EQ(p.Text, s);
    EXPECT_TRUE(p.Pictures.empty());
    // The count comes from data/glimsy.ini itself: adding or dropping a shipped face there means
    // changing both numbers here.
    EXPECT_EQ(p.ShippedCount, 9);
    EXPECT_EQ(p.OldCount, 9);
}

TEST(UpgradeMerge, ShippedFacesAreTheNewOnesAndSettingsStayTheUsers) {
    const TUpgradePlan p = MergeSettings(Before, After);
    // Guy=1 meant Tall in "Oval,Tall"; Tall is number 2 in the merged catalogue, hence Guy=2. Keys
    // the user has keep their values and places, apart from Guy and Names, and Blink, which is
    // new, is added at the end of the section.
    EXPECT_EQ(p.Text,
              "; my notes\n\n[Settings]\nGuy=2\nX=5\nY=-6\nSound=off\nNames=Wide,Oval,Tall\nBlink=1\n\n"
              "[Wide]\nSep=9\n\n[Oval]\nNumRegs=2\nSep=6\n\n[Tall]\nNumRegs=1\nSep=5\n");
    // The moves list pictures of the user's own faces. Oval and Tall are shipped ones, so their
    // change of number needs no entry.
    EXPECT_TRUE(p.Pictures.empty());
    EXPECT_TRUE(p.Notes.empty());
}

TEST(UpgradeMerge, TheUsersFacesComeAfterTheShippedOnesWithTheirPictures) {
    // A move is written as old number, new number. In the first case Cat is number 1 of
    // "Oval,Cat,Tall" and comes after the three shipped faces, so its move is {1, 3}, and Guy,
    // which pointed at it, becomes 3.
    const struct {
        std::string what, installed;
        std::vector<std::string> names;
        std::vector<TPictureMove> pictures;
        std::string guy;
    } cases[] = {
        {"one not shipped, on show",
         "[Settings]\nGuy=1\nNames=Oval,Cat,Tall\n[Oval]\nSep=1\n[Cat]\nSep=2\n[Tall]\nSep=3\n",
         {"Wide", "Oval", "Tall", "Cat"},
         {{1, 3}},
         "3"},
        {"marked Added=1, case and blanks aside",
         "[Settings]\nGuy=2\nNames=Oval,Tall, dog\n[Oval]\n[Tall]\n[ DOG ]\nAdded = 1\nSep=4\n",
         {"Wide", "Oval", "Tall", " dog"},
         {{2, 3}},
         "3"},
        {"shipped names in other letters stay shipped",
         "[Settings]\nGuy=0\nNames=TALL, oval\n[tall]\nSep=0\n[ Oval ]\nSep=0\n",
         {"Wide", "Oval", "Tall"},
         {},
         "2"},
        {"a face the new version dropped or renamed counts as the user's",
         "[Settings]\nGuy=1\nNames=Oval,Round,Tall\n[Oval]\n[Round]\nSep=3\n[Tall]\n",
         {"Wide", "Oval", "Tall", "Round"},
         {{1, 3}},
         "3"},
        {"Guy outside the catalogue is left for the program to correct",
         "[Settings]\nGuy=7\nNames=Oval,Tall\n[Oval]\n[Tall]\n",
         {"Wide", "Oval", "Tall"},
         {},
         "7"},
        {"no catalogue at all: the shipped Guy", "[Settings]\nX=3\n", {"Wide", "Oval", "Tall"}, {}, "0"},
    };
    for (const auto& c : cases) {
        const TUpgradePlan p = MergeSettings(c.installed, After);
        EXPECT_EQ(p.Names, c.names) << c.what;
        EXPECT_EQ(p.Pictures, c.pictures) << c.what;
        EXPECT_EQ(Value(p.Text, "Settings", "Guy"), c.guy) << c.what;
        // The names are joined without trimming, so " dog" has to be written back with its leading
        // blank.
        std::string names;
        for (const auto& n : c.names) names += (names.empty() ? "" : ",") + n;
        EXPECT_EQ(Value(p.Text, "Settings", "Names"), names) << c.what;
        // The installed texts have no NumRegs for Oval, so the 2 can have come from the shipped
        // section alone.
        EXPECT_EQ(Value(p.Text, "Oval", "NumRegs"), "2") << c.what;
    }
}

TEST(UpgradeMerge, UserSectionsAreKeptWholeAndOnce) {
    // Cat's section holds a comment line, and Notes belongs to no face. Both are the user's and
    // have to come through the merge.
    const std::string installed =
        "[Settings]\nNames=Oval,Cat\n[Oval]\nSep=1\n[Cat]\nAdded=1\nPointList=1,2,3\n; drawn by me\n"
        "[Notes]\nwho=me\n";
    const TUpgradePlan p = MergeSettings(installed, After);
    // The user's file has LF line ends; the merged file keeps them.
    EXPECT_NE(p.Text.find("[Cat]\nAdded=1\nPointList=1,2,3\n; drawn by me\n\n[Notes]\nwho=me\n"), std::string::npos)
        << p.Text;
    EXPECT_EQ(p.Text.find("Sep=1"), std::string::npos) << "the old shipped section is gone";
    // The first and the last occurrence are the same one, so the section was not written twice.
    // The search for the whole block above rules out that both are missing.
    EXPECT_EQ(p.Text.find("[Cat]"), p.Text.rfind("[Cat]"));
}

TEST(UpgradeMerge, AnAddedFaceNamedLikeANewShippedOneIsRenamed) {
    // The user's Wide is marked as added, so it is not taken for an older copy of the shipped
    // Wide, although the names are equal.
    const std::string installed = "[Settings]\nGuy=1\nNames=Oval,Wide\n[Oval]\n[Wide]\nAdded=1\nSep=44\n";
    const TUpgradePlan p = MergeSettings(installed, After);
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Wide", "Oval", "Tall", "Wide 2"}));
    // The renamed face keeps its picture: it was number 1 and is now number 3, after Wide, Oval
    // and Tall. Guy pointed at it and follows to 3 as well.
    EXPECT_EQ(p.Pictures, (std::vector<TPictureMove>{{1, 3}}));
    EXPECT_EQ(Value(p.Text, "Wide 2", "Sep"), "44");
    EXPECT_EQ(Value(p.Text, "Wide", "Sep"), "9");
    EXPECT_EQ(Value(p.Text, "Settings", "Guy"), "3");
    // A failed count has to end the test here, because the next line reads the first note.
    ASSERT_EQ(p.Notes.size(), 1u);
    EXPECT_NE(p.Notes[0].find("\"Wide 2\""), std::string::npos);
}

// A section the new file brings besides its faces: the user's face of that name is renamed
// rather than read from it, and an old copy of it is not kept a second time.
TEST(UpgradeMerge, SectionsTheNewFileBringsAreItsOwn) {
    // Extra is a section of the shipped file but is not in its Names, so it is no shipped face and
    // still takes up the name.
    const std::string shipped = After + "\r\n[Extra]\r\nSep=1\r\n";
    const std::string installed = "[Settings]\nNames=Oval,Extra\n[Oval]\n[Extra]\nSep=77\n[Notes]\nwho=me\n";
    const TUpgradePlan p = MergeSettings(installed, shipped);
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Wide", "Oval", "Tall", "Extra 2"}));
    EXPECT_EQ(Value(p.Text, "Extra 2", "Sep"), "77");
    EXPECT_EQ(Value(p.Text, "Notes", "who"), "me");
    // The merged text goes in again as the installed file. "Extra 2" must now count as the user's
    // face under that name and not be renamed once more.
    const TUpgradePlan again = MergeSettings(p.Text, shipped);
    EXPECT_EQ(again.Text, p.Text) << "a second upgrade adds nothing";
    // Here Extra is a section that no installed face names. The shipped section of the same name
    // replaces it, so the old Sep=2 must not appear.
    EXPECT_EQ(MergeSettings("[Settings]\nNames=Oval\n[Extra]\nSep=2\n", shipped).Text.find("Sep=2"), std::string::npos);
}

// A face with no name is still a face with a picture: the catalogue written reads back whole.
TEST(UpgradeMerge, AFaceWithoutANameLastKeepsItsPlace) {
    // Each list ends in one or more names that are empty or blank, which is where a written list
    // and the list read back could differ in length.
    for (const std::string names : {"Oval,Cat,,", "Oval,Cat, ,", "Oval,,,"}) {
        const TUpgradePlan p = MergeSettings("[Settings]\nNames=" + names + "\n", After);
        EXPECT_EQ(SplitNames(Value(p.Text, "Settings", "Names")), p.Names) << names;
        // The three shipped faces, plus those the installed list holds, less one for Oval, which
        // is already among the shipped.
        EXPECT_EQ(p.Names.size(), 3 + SplitNames(names).size() - 1) << names;
    }
    // Blanks after the last name, which the reader drops, do not pile up from one upgrade to the next.
    const std::string shipped = "[Settings]\nNames=Wide,Oval ,\n";
    // The result of the first merge is the installed file of the second, so anything added on each
    // run would show as a difference.
    const std::string once = MergeSettings("[Settings]\nNames=Oval\n", shipped).Text;
    EXPECT_EQ(MergeSettings(once, shipped).Text, once);
}

TEST(UpgradeMerge, GuyOnAShippedFaceNamedTwiceKeepsItsNumber) {
    const std::string shipped = "[Settings]\nGuy=0\nNames=Wide,Wide,Tall\n";
    // Guy=1 is the second of two faces named Wide. Looking it up by name alone would give the
    // first, number 0; the number itself still fits the shipped list and is kept.
    EXPECT_EQ(Value(MergeSettings("[Settings]\nGuy=1\nNames=Wide,Wide,Tall\n", shipped).Text, "Settings", "Guy"), "1");
    // Here the number does not fit: face 0 was Tall, which the shipped list has at 2.
    EXPECT_EQ(Value(MergeSettings("[Settings]\nGuy=0\nNames=Tall,Wide\n", shipped).Text, "Settings", "Guy"), "2");
}

TEST(UpgradeMerge, AUtf8MarkIsSkippedAndKept) {
    // The three bytes of the UTF-8 byte order mark, which some editors put at the start of a file.
    const std::string mark = "\xEF\xBB\xBF";
    const TUpgradePlan p =
        MergeSettings(mark + "[Settings]\nGuy=1\nX=5\nNames=Oval,Cat\n[Oval]\n[Cat]\nSep=2\n", After);
    // A reverse search limited to position 0 finds the mark only at the very start of the text.
    EXPECT_EQ(p.Text.rfind(mark, 0), 0u) << p.Text;
    // A mark taken as part of the first line would hide the section header, and a second
    // [Settings] would then be written.
    EXPECT_EQ(p.Text.find("[Settings]"), p.Text.rfind("[Settings]")) << p.Text;
    EXPECT_EQ(Value(p.Text, "Settings", "X"), "5");
    EXPECT_EQ(Value(p.Text, "Settings", "Guy"), "3");
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Wide", "Oval", "Tall", "Cat"}));
    const TUpgradePlan k = KeepUserFaces(mark + "[Settings]\nNames=Oval,Cat\n[Cat]\nSep=2\n", After);
    // The mark stays in front here too. Oval is shipped and drops out, and no Guy line is made up,
    // since the installed text had none.
    EXPECT_EQ(k.Text, mark + "[Settings]\nNames=Cat\n\n[Cat]\nSep=2\n");
}

TEST(UpgradeMerge, AShippedFileWithoutFacesIsRefused) {
    // The installed text is a good one, so the refusal comes from the shipped text, which has no
    // Names.
    EXPECT_THROW(MergeSettings(Before, "[Settings]\nX=1\n"), Exception);
}

TEST(UpgradeKeep, OnlyTheUsersFacesNumberedFromZero) {
    const std::string installed = "[Settings]\nGuy=3\nNames=Oval,Cat,Tall,Dog\n[Oval]\n[Cat]\nSep=2\n[Tall]\n[Dog]\n";
    const TUpgradePlan p = KeepUserFaces(installed, After);
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Cat", "Dog"}));
    // The kept faces are numbered anew in their old order: Cat goes from 1 to 0 and Dog from 3 to
    // 1. Guy=3 was Dog, so the text below has Guy=1.
    EXPECT_EQ(p.Pictures, (std::vector<TPictureMove>{{1, 0}, {3, 1}}));
    EXPECT_EQ(p.Text, "[Settings]\nGuy=1\nNames=Cat,Dog\n\n[Cat]\nSep=2\n\n[Dog]\n");
    EXPECT_TRUE(KeepUserFaces(After, After).Names.empty());
}

// Gives each test a temporary folder and helpers that take a folder's name inside it. A picture's
// content is a short text that tells whose it is, since these tests compare bytes and need no real
// bitmap. The constructor resets the headless platform first, so a state set by an earlier test
// does not carry over.
class UpgradeFolderTest : public ::testing::Test {
protected:
    UpgradeFolderTest() { Headless::Reset(); }
    // The place in the list is the picture's number. Files with higher numbers from an earlier
    // call stay where they are.
    void Pictures(const std::string& dir, const std::vector<std::string>& contents) const {
        for (std::size_t i = 0; i < contents.size(); ++i)
            folder.Write(dir + "/faces/" + std::to_string(i) + ".bmp", contents[i]);
    }
    std::string Picture(const std::string& dir, int n) const {
        return folder.Read(dir + "/faces/" + std::to_string(n) + ".bmp");
    }
    std::string Path(const std::string& dir) const { return folder.Path() + "/" + dir; }
    Headless::TTempFolder folder;
};

TEST_F(UpgradeFolderTest, PicturesMoveWithTheirFacesAndStaleOnesGo) {
    folder.Write("old/glimsy.ini",
                 "[Settings]\nGuy=2\nNames=Oval,Gone,Cat,Tall\n[Oval]\n[Gone]\n[Cat]\nAdded=1\n[Tall]\n");
    Pictures("old", {"old oval", "gone", "cat", "old tall"});
    // Number 4 is past the four faces of the old catalogue, and it is also where Cat has to land
    // in the merged one.
    folder.Write("old/faces/4.bmp", "beyond the catalogue");
    folder.Write("new/glimsy.ini", After);
    Pictures("new", {"wide", "oval", "tall"});
    const TUpgradePlan p = UpgradeFolder(Path("old"), Path("new"));
    EXPECT_EQ(p.Names, (std::vector<std::string>{"Wide", "Oval", "Tall", "Gone", "Cat"}));
    // Gone moves from 1 to 3 and Cat from 2 to 4. Number 3 held the old Tall, so a move has to
    // replace a picture that was another face's.
    const std::vector<std::string> expected = {"wide", "oval", "tall", "gone", "cat"};
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Picture("old", n), expected[std::size_t(n)]) << n;
    // The plan that is returned and the file on disk must be the same text, since callers may
    // report from the plan.
    EXPECT_EQ(folder.Read("old/glimsy.ini"), p.Text);
    EXPECT_EQ(Value(p.Text, "Settings", "Guy"), "4");
    EXPECT_TRUE(FileExists(Path("old") + "/faces/4.bmp"));

    // A catalogue that named a face twice numbered one picture more than the merged one.
    folder.Write("old/glimsy.ini", "[Settings]\nNames=Oval,Tall,OVAL,Tall\n[Oval]\n[Tall]\n");
    Pictures("old", {"o", "t", "o", "t", "not the catalogue's", "nor this"});
    UpgradeFolder(Path("old"), Path("new"));
    // The old list had four entries, 0 to 3, and the merged one has three. Number 3 was the old
    // catalogue's and goes; 4 was in neither list and stays.
    EXPECT_FALSE(FileExists(Path("old") + "/faces/3.bmp"));
    EXPECT_EQ(Picture("old", 4), "not the catalogue's");
}

TEST_F(UpgradeFolderTest, AFreshFolderGetsTheShippedSetAndAMissingPictureIsNamed) {
    folder.Write("new/glimsy.ini", After);
    Pictures("new", {"wide", "oval", "tall"});
    // This makes a faces folder with neither a settings file nor pictures in it.
    folder.Write("fresh/faces/.keep", "x");
    UpgradeFolder(Path("fresh"), Path("new"));
    EXPECT_EQ(folder.Read("fresh/glimsy.ini"), After);
    EXPECT_EQ(Picture("fresh", 2), "tall");

    folder.Write("fresh/glimsy.ini", "[Settings]\nNames=Oval,Cat\n[Cat]\n");
    // Cat is number 1 in the text just written, so removing this file leaves it without a picture.
    DeleteFile(Path("fresh") + "/faces/1.bmp");
    const TUpgradePlan p = UpgradeFolder(Path("fresh"), Path("new"));
    // faces/2.bmp, which the new catalogue names no more, is set aside rather than overwritten.
    ASSERT_EQ(p.Notes.size(), 2u);
    // The path is built with JoinPath so that the expected separator is the one the platform uses.
    EXPECT_NE(p.Notes[0].find(JoinPath("faces", "1.bmp")), std::string::npos) << p.Notes[0];
    EXPECT_NE(p.Notes[0].find("\"Cat\""), std::string::npos) << p.Notes[0];
    EXPECT_EQ(folder.Read("fresh/unused face 2.bmp"), "tall");
    // Cat stays in the catalogue although its picture is missing: the face and its section are
    // still the user's.
    EXPECT_EQ(Value(folder.Read("fresh/glimsy.ini"), "Settings", "Names"), "Wide,Oval,Tall,Cat");
}

// Each face of the merged catalogue shows its own picture or none, never another face's.
TEST_F(UpgradeFolderTest, AFaceWithoutAPictureKeepsNone) {
    // In the first case Cat has no picture and moves from 0 to 3, where the old Tall's picture
    // lies. Had that file been left there, Cat would show Tall's face, so number 3 has to end up
    // empty, while Dog's picture goes from 1 to 4.
    const struct {
        std::string what, names;
        std::vector<std::string> old;  // the old faces folder, "" for no file
        std::vector<std::string> expected;
    } cases[] = {
        {"renumbered onto another face's old picture",
         "Cat,Dog,Oval,Tall,Wide",
         {"", "dog", "oval", "tall", "wide"},
         {"wide", "oval", "tall", "", "dog"}},
        {"two without, one between",
         "Cat,Dog,Bird,Oval",
         {"", "dog", "", "oval"},
         {"wide", "oval", "tall", "", "dog", ""}},
        {"the last without, beyond the old catalogue", "Oval,Cat", {"oval", ""}, {"wide", "oval", "tall", ""}},
    };
    for (const auto& c : cases) {
        // A folder for each case, so that a picture left by one cannot fill a gap the next one
        // expects.
        Headless::TTempFolder f;
        f.Write("new/glimsy.ini", After);
        // Appended, not added: GCC 12 sees an overlap in "..." + std::to_string(n) here (-Wrestrict).
        for (int n = 0; n < 3; ++n)
            f.Write(std::string("new/faces/").append(std::to_string(n)).append(".bmp"), c.expected[std::size_t(n)]);
        f.Write("old/glimsy.ini", "[Settings]\nNames=" + c.names + "\n");
        for (std::size_t n = 0; n < c.old.size(); ++n)
            if (!c.old[n].empty()) f.Write("old/faces/" + std::to_string(n) + ".bmp", c.old[n]);
        f.Write("old/faces/.keep", "x");
        const TUpgradePlan p = UpgradeFolder(f.Path() + "/old", f.Path() + "/new");
        ASSERT_EQ(p.Names.size(), c.expected.size()) << c.what;
        for (std::size_t n = 0; n < c.expected.size(); ++n) {
            const std::string name = f.Path() + "/old/faces/" + std::to_string(n) + ".bmp";
            // A file that is absent reads as "", the same mark the table uses for a face without a
            // picture.
            EXPECT_EQ(FileExists(name) ? f.Read("old/faces/" + std::to_string(n) + ".bmp") : "", c.expected[n])
                << c.what << ": picture " << n;
        }
    }
}

TEST_F(UpgradeFolderTest, APictureNoFaceNamedIsSetAsideNotDeleted) {
    folder.Write("new/glimsy.ini", After);
    Pictures("new", {"wide", "oval", "tall"});
    folder.Write("old/glimsy.ini", "[Settings]\nNames=Oval,Cat\n");
    Pictures("old", {"oval"});
    // Cat has no picture and becomes number 3, so this stray file lies exactly where Cat's would
    // be looked for.
    folder.Write("old/faces/3.bmp", "left by an earlier removal");
    // The plain name is already taken, so the file set aside now has to get " (2)" and leave this
    // one alone.
    folder.Write("old/unused face 3.bmp", "an earlier one");
    const TUpgradePlan p = UpgradeFolder(Path("old"), Path("new"));
    EXPECT_FALSE(FileExists(Path("old") + "/faces/3.bmp"));
    EXPECT_EQ(folder.Read("old/unused face 3.bmp"), "an earlier one");
    EXPECT_EQ(folder.Read("old/unused face 3 (2).bmp"), "left by an earlier removal");
    ASSERT_EQ(p.Notes.size(), 2u);
    EXPECT_NE(p.Notes[1].find("unused face 3 (2).bmp"), std::string::npos) << p.Notes[1];
}

// What the program cannot read is left byte for byte; the shipped set goes beside it.
TEST_F(UpgradeFolderTest, AnUnreadableSettingsFileIsLeftAsItIs) {
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first of them. The first two bytes are the UTF-16 little endian mark.
    const std::string utf16("\xFF\xFE[\0S\0]\0\r\0\n\0", 12);
    folder.Write("new/glimsy.ini", After);
    Pictures("new", {"wide", "oval", "tall"});
    folder.Write("old/glimsy.ini", utf16);
    Pictures("old", {"mine 0", "mine 1", "mine 2", "mine 3"});
    folder.Write("old/shipped/faces/.keep", "x");
    const TUpgradePlan p = UpgradeFolder(Path("old"), Path("new"));
    // The call returns normally and gives the reason in the plan, so a caller has to look at
    // Unreadable to know that nothing was merged.
    EXPECT_NE(p.Unreadable.find("glimsy.ini"), std::string::npos) << p.Unreadable;
    EXPECT_NE(p.Unreadable.find("UTF-16"), std::string::npos) << p.Unreadable;
    EXPECT_EQ(folder.Read("old/glimsy.ini"), utf16);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Picture("old", n), "mine " + std::to_string(n));
    EXPECT_EQ(folder.Read("old/shipped/glimsy.ini"), After);
    EXPECT_EQ(Picture("old/shipped", 2), "tall");

    // A shipped set that can't be copied whole leaves none of it there.
    DeleteFile(Path("old") + "/shipped/glimsy.ini");
    // The copies from the first run are removed, so that a file found below could only have come
    // from the run that fails.
    for (int n = 0; n < 3; ++n) DeleteFile(Path("old") + "/shipped/faces/" + std::to_string(n) + ".bmp");
    DeleteFile(Path("new") + "/faces/2.bmp");
    EXPECT_THROW(UpgradeFolder(Path("old"), Path("new")), EFOpenError);
    EXPECT_FALSE(FileExists(Path("old") + "/shipped/faces/0.bmp"));
    EXPECT_FALSE(FileExists(Path("old") + "/shipped/glimsy.ini"));
    EXPECT_EQ(folder.Read("old/glimsy.ini"), utf16);
    // The shipped set is whole again, so the refusals below come from the settings file and not
    // from a missing picture.
    Pictures("new", {"wide", "oval", "tall"});

    // The uninstall cannot tell the user's faces in it: none are counted, none made up.
    folder.Write("kept/faces/.keep", "x");
    // No value means "can't tell", which differs from 0, the answer for a folder without a
    // settings file.
    EXPECT_EQ(CountUserFacesIn(Path("old"), Path("new")), std::nullopt);
    EXPECT_THROW(KeepUserFacesIn(Path("old"), Path("new"), Path("kept")), Exception);
    EXPECT_FALSE(FileExists(Path("kept") + "/glimsy.ini"));
}

TEST_F(UpgradeFolderTest, AFailedPictureWriteLeavesTheSettingsFileAsItWas) {
    const std::string installed = "[Settings]\nNames=Oval,Cat\n[Oval]\n[Cat]\n";
    folder.Write("old/glimsy.ini", installed);
    Pictures("old", {"oval", "cat"});
    folder.Write("new/glimsy.ini", After);
    Pictures("new", {"wide", "oval"});  // the third shipped picture is missing
    EXPECT_THROW(UpgradeFolder(Path("old"), Path("new")), EFOpenError);
    // The third shipped picture is missed during the upgrade. The settings file must not yet name
    // the new faces, or the catalogue would disagree with the pictures.
    EXPECT_EQ(folder.Read("old/glimsy.ini"), installed);
}

TEST_F(UpgradeFolderTest, KeptFacesMakeAFolderOfTheirOwn) {
    folder.Write("old/glimsy.ini", "[Settings]\nNames=Oval,Cat\n[Oval]\n[Cat]\nSep=2\n");
    Pictures("old", {"oval", "cat"});
    folder.Write("new/glimsy.ini", After);
    folder.Write("kept/faces/.keep", "x");
    EXPECT_EQ(CountUserFacesIn(Path("old"), Path("new")), 1u);
    EXPECT_EQ(CountUserFacesIn(Path("kept"), Path("new")), 0u) << "no settings file there";
    // Counting accepts a folder without a settings file, but keeping faces from one is an error.
    EXPECT_THROW(KeepUserFacesIn(Path("kept"), Path("new"), Path("kept")), Exception);
    KeepUserFacesIn(Path("old"), Path("new"), Path("kept"));
    EXPECT_EQ(folder.Read("kept/glimsy.ini"), "[Settings]\nNames=Cat\n\n[Cat]\nSep=2\n");
    // Cat was number 1 in the old folder and is the only face here, so its picture becomes number
    // 0.
    EXPECT_EQ(Picture("kept", 0), "cat");
}

}  // namespace
