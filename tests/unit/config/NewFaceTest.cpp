/*
 * Follows a new face from its name to the pupils on screen. A TNewFace is filled in,
 * AddFaceChanges turns it into changes to the ini text, IniText::Apply makes them, and
 * ReadFaceDescription reads the result back as geometry. The name tests come first because the
 * name serves both as an entry in Names and as a section heading, which limits the characters it
 * may hold. Tests that use files reset the headless platform and work in a temporary folder.
 */
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

#include "config/FaceDescription.h"
#include "config/NewFace.h"
#include "config/Settings.h"
#include "eyes/Pupils.h"
#include "platform/headless/Headless.h"

namespace {

// Commas would split Names and brackets would break the heading, so they are dropped along with
// "&"; the spaces around a dropped character stay, hence the two in "home  away". The name is cut
// to 31 characters and trimmed at both ends. If nothing is left, or only "-", it becomes "Face".
TEST(NewFace, NamesFromFileNames) {
    const struct {
        std::string raw, name;
    } cases[] = {
        {"Grandma", "Grandma"},
        {"  me, [at] home & away ", "me at home  away"},
        {";;  commented", "commented"},
        {"a;b", "a;b"},  // only a leading one would read as a comment
        {"-", "Face"},
        {"--", "--"},
        {",[]&", "Face"},
        {"", "Face"},
        {"An extremely long name for a face, longer than any", "An extremely long name for a fa"},
        {"Thirty characters exactly and ", "Thirty characters exactly and"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanFaceName(c.raw), c.name) << c.raw;
}

// The comparison ignores case and outer spaces, so "Cat" clashes with " cat "; "Cat 2" is used as
// well, which leads to "Cat 3". A name of 31 characters loses two to make room for " 2", or the
// result would be too long for a face name.
TEST(NewFace, ANameInUseGetsANumber) {
    const std::vector<std::string> used = {"Divo", " cat ", "Cat 2", "Settings", std::string(31, 'x')};
    auto taken = [&](const std::string& n) {
        return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return SameFaceName(u, n); });
    };
    const struct {
        std::string name, unique;
    } cases[] = {
        {"Robot", "Robot"},
        {"DIVO", "DIVO 2"},
        {"Cat", "Cat 3"},
        {"settings", "settings 2"},
        {std::string(31, 'x'), std::string(29, 'x') + " 2"},  // still within the length
    };
    for (const auto& c : cases) EXPECT_EQ(UniqueFaceName(c.name, taken), c.unique) << c.name;
}

// The index counts entries, not characters, and one beyond the end changes nothing. Spaces and a
// trailing comma among the remaining entries survive.
TEST(NewFace, NamesWithoutOneEntryKeepTheRestAsWritten) {
    const struct {
        std::string names;
        std::size_t index;
        std::string after;
    } cases[] = {
        {"A,B,Mine", 2, "A,B"},     {"A,Mine,B", 1, "A,B"}, {"Mine,A", 0, "A"},
        {"A, B ,Mine", 2, "A, B "}, {"A,Mine,", 1, "A,"},   {"A,B", 5, "A,B"},
    };
    for (const auto& c : cases) EXPECT_EQ(NamesWithout(c.names, c.index), c.after) << c.names << " " << c.index;
}

// Written, read back by the face reader: the pupils sit in the eyes the user clicked.
TEST(NewFace, TheSectionReadsBackWithThePupilsInTheClickedEyes) {
    Headless::Reset();
    Headless::TTempFolder folder;
    const std::string before = "[Settings]\r\nNames=Divo\r\n\r\n[Divo]\r\nSep=7\r\n";
    TNewFace f;
    f.Name = "Mine";
    f.Outline = {{{0, 0}, {60, 0}, {60, 50}, {0, 50}}, {{10, 10}, {20, 10}, {20, 20}}};
    SuggestPupils(30, f);
    // The clicks differ in height, 20 and 22, and the checks below expect both pupils around the
    // mean, 21. Left1 is measured against 15 and Left2 against 45, so the order of the clicks must
    // not matter.
    PlaceEyes({45, 20}, {15, 22}, f);  // the right eye first
    folder.Write("glimsy.ini", IniText::Apply(before, AddFaceChanges("Divo", f)));

    TIniFile ini(SettingsFile);
    EXPECT_EQ(ini.ReadString("Settings", "Names", ""), "Divo,Mine");
    EXPECT_EQ(ini.ReadInteger("Mine", "Added", 0), 1);
    TFaceGeometry g;
    ASSERT_TRUE(ReadFaceDescription(ini, "Mine", g));
    EXPECT_EQ(g.NumRegs, 2);
    EXPECT_EQ(g.RegionPointCount[1], 3);
    EXPECT_EQ(g.RegionPoints[1][2], (TPoint{20, 20}));
    EXPECT_FALSE(g.HasExpressions);
    EXPECT_EQ(g.PupW, 9);
    EXPECT_EQ(g.Dim, 6);
    // The cursor far off in each direction: the pupils' middles stay within reach of the clicks.
    for (const TPoint cursor : {TPoint{-5000, 21}, TPoint{5000, 21}, TPoint{30, -5000}, TPoint{30, 5000}}) {
        // Left1 is the pupil's left edge, so half its width, 9 / 2 = 4, is added to get its
        // middle. That may lie at most Dim + 1 = 7 pixels from the click.
        const TPupilPlacement p = PlacePupils(cursor.x, cursor.y, 0, 0, g);
        EXPECT_LE(std::abs(p.Left1 + g.PupW / 2 - 15), g.Dim + 1) << cursor.x << "," << cursor.y;
        EXPECT_LE(std::abs(p.Left2 + g.PupW / 2 - 45), g.Dim + 1);
        EXPECT_LE(std::abs(p.Top1 + g.PupH / 2 - 21), g.DimY + 1);
    }
}

// The New face window's pupils and the face window's come from the same numbers, at the
// ends of 32 bits too.
TEST(NewFace, TheWindowsEyesAreTheReadersEyes) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max(),
                           Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t centerX, centerY, sep;
    } cases[] = {{40, 35, 18}, {Max, 5, 10}, {Min, 5, 10}, {3, Max, Max}, {-3, Min, Min}};
    for (const auto& c : cases) {
        Headless::Reset();
        Headless::TTempFolder folder;
        TNewFace f;
        f.Name = "Mine";
        f.Outline = {{{0, 0}, {60, 0}, {60, 50}}};
        SuggestPupils(30, f);
        // Set after SuggestPupils, so these extremes reach the file whatever it chose. With Max
        // and a Sep of 10 the right eye would pass the 32-bit range, with Min the left one, and
        // both paths must clamp alike.
        f.CenterX = c.centerX;
        f.CenterY = c.centerY;
        f.Sep = c.sep;
        folder.Write("glimsy.ini", IniText::Apply("", AddFaceChanges("", f)));
        TIniFile ini(SettingsFile);
        TFaceGeometry read;
        ASSERT_TRUE(ReadFaceDescription(ini, "Mine", read));
        const TFaceGeometry shown = EyesOf(f);
        EXPECT_EQ(shown.LeftEyeX, read.LeftEyeX) << c.centerX << " " << c.sep;
        EXPECT_EQ(shown.RightEyeX, read.RightEyeX) << c.centerX << " " << c.sep;
        EXPECT_EQ(shown.LeftEyeY, read.LeftEyeY);
        EXPECT_EQ(shown.RightEyeY, read.RightEyeY);
        EXPECT_EQ(std::tie(shown.Dim, shown.Dim2, shown.DimY, shown.PupW, shown.PupH),
                  std::tie(read.Dim, read.Dim2, read.DimY, read.PupW, read.PupH));
    }
}

}  // namespace
