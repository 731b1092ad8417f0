/*
 * Runs CheckFaces on folders made for the purpose and compares what its reports say. FaceCheckTest
 * starts from a copy of the shipped data and damages parts of it; the other two fixtures draw a
 * small face and write both its picture and its settings, so that single pixels can be counted. In
 * all three the data travels through files: glimsy.ini and faces/0.bmp have to be in the test's
 * temporary folder before CheckFaces reads it. Ok() is expected to turn false when a report holds
 * a fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include "platform/Bmp.h"
#include "platform/Surface.h"
#include "platform/headless/Headless.h"
#include "tools/FaceCheck.h"

namespace {

namespace fs = std::filesystem;

class FaceCheckTest : public ::testing::Test {
protected:
    // Works on a copy, because the tests delete and rewrite files in it.
    FaceCheckTest() { fs::copy(fs::path(DIVO_SOURCE_DIR) / "data", folder.Path(), fs::copy_options::recursive); }
    std::string Ini() const {
        // Read as bytes, so that the file's own line ends survive a rewrite.
        std::ifstream in(fs::path(folder.Path()) / "glimsy.ini", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetIni(const std::string& text) const { folder.Write("glimsy.ini", text); }
    // Replaces the value of one key of the first face's section with what f makes of it.
    void Rewrite(const std::string& key, const std::function<std::string(const std::string&)>& f) const {
        std::string text = Ini();
        const size_t section = text.find("[" + Names()[0] + "]");
        // The newline before the key and the = after it keep the search from stopping at a longer
        // key that contains this one. The + 2 skips both: for CenterX, 7 + 2 = 9 characters lead
        // to the value. The key has to be present in the section, as the result of find isn't
        // tested.
        const size_t at = text.find("\n" + key + "=", section) + key.size() + 2;
        // The value must be followed by a line end, since substr(end) throws when none is found.
        const size_t end = text.find_first_of("\r\n", at);
        SetIni(text.substr(0, at) + f(text.substr(at, end - at)) + text.substr(end));
    }
    // Adds `by` to every number of the key's value.
    void Shift(const std::string& key, int by) const {
        Rewrite(key, [by](const std::string& value) {
            std::string shifted, rest = value;
            std::smatch m;
            // Each round moves the text up to and including one number from rest to shifted;
            // commas go along in the prefix. With by = 3, "80,0" gives "83" and then "83,3".
            while (std::regex_search(rest, m, std::regex("[0-9]+"))) {
                shifted += m.prefix().str() + std::to_string(std::stoi(m.str()) + by);
                // Has to come after the last use of m, because the match points into rest.
                rest = m.suffix().str();
            }
            return shifted + rest;
        });
    }
    void Set(const std::string& key, const std::string& value) const {
        Rewrite(key, [&](const std::string&) { return value; });
    }
    std::vector<std::string> Names() const {
        std::smatch m;
        // Kept in a variable because the match refers to its characters.
        const std::string text = Ini();
        std::regex_search(text, m, std::regex("Names=([^\r\n]*)"));
        std::vector<std::string> names;
        std::stringstream s(m[1].str());
        for (std::string n; std::getline(s, n, ',');) names.push_back(n);
        return names;
    }
    Headless::TTempFolder folder;
};

TEST_F(FaceCheckTest, EveryShippedFacePasses) {
    const auto reports = CheckFaces(folder.Path());
    // Ends the test on a short list, as the loop below would pass on an empty one.
    ASSERT_GE(reports.size(), 8u);
    for (const auto& r : reports) EXPECT_TRUE(r.Ok()) << r.Name;
}

TEST_F(FaceCheckTest, AnOutlineMovedByAFewPixelsFails) {
    // Moves the outline 3 pixels along both axes while the picture stays where it is.
    Shift("PointList", 3);
    const auto reports = CheckFaces(folder.Path());
    EXPECT_FALSE(reports.at(0).Ok());
    EXPECT_GT(reports.at(0).OutlineDisagreement, 0.01);
}

TEST_F(FaceCheckTest, EyesMovedByAFewPixelsFail) {
    Shift("CenterX", 4);
    const auto reports = CheckFaces(folder.Path());
    EXPECT_FALSE(reports.at(0).Ok());
    EXPECT_GT(reports.at(0).PupilEscapes, 0);
}

TEST_F(FaceCheckTest, AMissingPictureIsAProblem) {
    // Picture 0 belongs to the first name. The face still gets its report, which carries the
    // problem, instead of being skipped.
    fs::remove(fs::path(folder.Path()) / "faces" / "0.bmp");
    const auto reports = CheckFaces(folder.Path());
    EXPECT_FALSE(reports.at(0).Problems.empty());
}

TEST_F(FaceCheckTest, APolygonDeclaringMoreThan200PointsIsAProblem) {
    // The program keeps 200 points of a polygon: the count is checked as the file declares it.
    const struct {
        // 200 is the last count allowed and 201 the first refused. NumRegs decides how many counts
        // are read: with 2 the 250 is refused, with 1 it's ignored. A count too large for a 32-bit
        // int is reported as the largest such value, 2147483647.
        std::string numRegs, numPoints;
        std::vector<std::string> problems;
    } cases[] = {
        {"1", "200", {}},
        {"1", "201", {"polygon 1 declares 201 points, more than 200"}},
        {"2", "87,250", {"polygon 2 declares 250 points, more than 200"}},
        {"1", "87,250", {}},  // a count beyond NumRegs is never read
        {"1", "99999999999", {"polygon 1 declares 2147483647 points, more than 200"}},
    };
    const std::string original = Ini();
    for (const auto& c : cases) {
        // Set() edits the file in place, so each row has to start from the shipped text again.
        SetIni(original);
        Set("NumRegs", c.numRegs);
        Set("NumPoints", c.numPoints);
        EXPECT_EQ(CheckFaces(folder.Path()).at(0).Problems, c.problems) << c.numRegs << " " << c.numPoints;
    }
}

TEST_F(FaceCheckTest, BrokenSettingsAreReportedAndTheWorkingFolderIsRestored) {
    const struct {
        const char* what;
        std::string names;  // the Names line; empty: no settings file at all
        std::string first;  // the first report's name
        // Settings that can't be used still yield a report, named error, so at(0) exists. The long
        // name has 26 + 6 = 32 characters, one over the limit, and its problem goes to the first
        // face, Divo, though the second name is at fault.
        std::vector<std::string> problems;
    } cases[] = {
        {"no file",
         "",
         "error",
         {"Missing or corrupt file 'glimsy.ini' Please re-install the program", "no section [error]"}},
        {"no names",
         "Names=",
         "error",
         {"Missing or corrupt file 'glimsy.ini' Please re-install the program", "no section [error]"}},
        {"a name too long",
         "Names=Divo,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef",
         "Divo",
         {"The face name \"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef\" in 'glimsy.ini' is longer than 31 characters. "
          "Please re-install the program"}},
    };
    const std::string original = Ini();
    const fs::path elsewhere = fs::path(folder.Path()) / "elsewhere";
    fs::create_directory(elsewhere);
    for (const auto& c : cases) {
        if (c.names.empty())
            fs::remove(fs::path(folder.Path()) / "glimsy.ini");
        else
            SetIni(std::regex_replace(original, std::regex("Names=[^\r\n]*"), c.names));
        // Starts from a folder other than the one checked, so that a working folder left changed
        // would show.
        fs::current_path(elsewhere);
        const auto reports = CheckFaces(folder.Path());
        EXPECT_EQ(fs::current_path(), elsewhere) << c.what;
        EXPECT_EQ(reports.at(0).Name, c.first) << c.what;
        EXPECT_EQ(reports.at(0).Problems, c.problems) << c.what;
        EXPECT_FALSE(reports.at(0).Ok()) << c.what;
    }
}

// A 60 x 40 picture: a skin block at 4..55 x 4..35 on the background, and two whites, each the
// ellipse of the lid box the face's keys give (16 x 10 around (20,15) and (40,15)). The pupils
// go 7 pixels across them.
class SmallFaceTest : public ::testing::Test {
protected:
    // Right and bottom edges are exclusive: 4 to 56 fills columns 4..55. The whites fill the same
    // boxes as the default lids, so those cover them with nothing to spare.
    SmallFaceTest() {
        TSurface s;
        s.Resize(60, 40);
        s.FillRect(s.Bounds(), 0xFF00FF);
        s.FillRect({4, 4, 56, 36}, 0xFFE99A);
        for (const TRect& white : {TRect{12, 10, 28, 20}, TRect{32, 10, 48, 20}})
            s.FillEllipse(white, 0xFFFFFF, s.Bounds());
        TBitmap b;
        b.Width = s.Width();
        b.Height = s.Height();
        for (std::int32_t y = 0; y < b.Height; ++y) b.Pixels.insert(b.Pixels.end(), s.Row(y), s.Row(y) + b.Width);
        folder.Write("faces/0.bmp", EncodeBmp24(b));
    }
    // The face's report with some keys changed; an empty value leaves the key out.
    TFaceReport Check(const std::map<std::string, std::string>& changes) const {
        std::map<std::string, std::string> keys = {
            {"NumRegs", "1"}, {"NumPoints", "4"}, {"PointList", "4,4,56,4,56,36,4,36"},
            {"Sep", "10"},    {"CenterX", "28"},  {"CenterY", "6"},
            {"Dim", "4"},     {"Dim2", "3"},      {"DimY", "1"},
            {"PupW", "4"},    {"PupH", "4"},      {"Expr", "0"},
            {"Blink", "1"},   {"EyeW", "16"},     {"EyeH", "10"}};
        // Replaces a default or adds a key. A value set to empty is dropped when the text is built
        // below, so the key is missing altogether and doesn't stand there with nothing after its
        // =.
        for (const auto& [key, value] : changes) keys[key] = value;
        std::string ini = "[Settings]\nNames=Small\n[Small]\n";
        for (const auto& [key, value] : keys)
            if (!value.empty()) ini += key + "=" + value + "\n";
        folder.Write("glimsy.ini", ini);
        return CheckFaces(folder.Path()).at(0);
    }
    Headless::TTempFolder folder;
};

// A lid may be larger than its white but not smaller, and has to stay on the skin block. The lids
// are centred on y = 15, so a height of 30 starts at 15 - 15 = 0, above the block's top row 4, and
// 32 starts at -1, where pixels outside the picture still count. A width of 61 exceeds the
// picture's 60 and gives a fault on the size instead of a pixel count. With Blink at 0 a lid that
// is too narrow is no fault.
TEST_F(SmallFaceTest, LidsCoverTheirWhitesAndStayOnTheFace) {
    const struct {
        const char* what;
        std::map<std::string, std::string> keys;
        std::vector<std::string> faults;
    } cases[] = {
        {"lids on their whites", {}, {}},
        {"lids larger than their whites", {{"EyeW", "17"}, {"EyeH", "12"}}, {}},
        {"lids narrower than their whites",
         {{"EyeW", "14"}},
         {"left lid leaves 16 pixels of its white uncovered, the first at (14,11)",
          "right lid leaves 16 pixels of its white uncovered, the first at (34,11)"}},
        {"lids over the top of the face",
         {{"EyeH", "30"}},
         {"left lid has 28 pixels off the face, the first at (18,0)",
          "right lid has 28 pixels off the face, the first at (38,0)"}},
        {"lids above the picture",
         {{"EyeH", "32"}},
         {"left lid has 40 pixels off the face, the first at (18,-1)",
          "right lid has 40 pixels off the face, the first at (38,-1)"}},
        {"lids wider than the picture",
         {{"EyeW", "61"}},
         {"left lid of 61x10 is larger than the picture", "right lid of 61x10 is larger than the picture"}},
        {"no blink, no lids", {{"Blink", "0"}, {"EyeW", "14"}}, {}},
    };
    for (const auto& c : cases) {
        const TFaceReport r = Check(c.keys);
        EXPECT_EQ(r.LidFaults, c.faults) << c.what;
        EXPECT_EQ(r.Ok(), c.faults.empty()) << c.what;
    }
}

// The travel is Dim plus Dim2 over the eye's width: 4 + 3 over 16 is 0.4375 and passes, 3 + 2 over
// 16 is 0.3125 and fails. The width is EyeW, even with Blink at 0, or that of the white in the
// picture when EyeW is left out. The limit itself is allowed: 6 over 15 gives the same double as
// 0.4. The sign is kept, so 0 - 3 fails as a negative travel.
TEST_F(SmallFaceTest, PupilsTravelAtLeastTwoFifthsOfTheirEye) {
    const struct {
        const char* what;
        std::map<std::string, std::string> keys;
        double travel;
    } cases[] = {
        {"7 of a 16-pixel lid", {}, 7.0 / 16},
        {"5 of a 16-pixel lid", {{"Dim", "3"}, {"Dim2", "2"}}, 5.0 / 16},
        {"6 of 15, just enough", {{"Dim2", "2"}, {"Blink", "0"}, {"EyeW", "15"}}, 0.4},
        {"no lid: 7 of the 16-pixel white", {{"Blink", ""}, {"EyeW", ""}, {"EyeH", ""}}, 7.0 / 16},
        {"no lid: 5 of the white", {{"Blink", ""}, {"EyeW", ""}, {"Dim", "3"}, {"Dim2", "2"}}, 5.0 / 16},
        {"pupils going the wrong way", {{"Dim", "0"}, {"Dim2", "-3"}}, -3.0 / 16},
    };
    for (const auto& c : cases) {
        const TFaceReport r = Check(c.keys);
        EXPECT_DOUBLE_EQ(r.PupilTravel, c.travel) << c.what;
        EXPECT_EQ(r.Ok(), c.travel >= 0.4) << c.what;
    }
}

// An 80 x 66 face with expressions, all of one skin but for single spots: the whites are the
// ellipses of its lid boxes, and every overlay lands on the skin block at 4..75 x 4..61.
class ExpressionFaceTest : public ::testing::Test {
protected:
    // Unlike the small face, this one has fixed settings and a varying picture.
    TFaceReport Check(std::uint32_t skin, const std::vector<TPoint>& spots) const {
        TSurface s;
        s.Resize(80, 66);
        s.FillRect(s.Bounds(), 0xFF00FF);
        s.FillRect({4, 4, 76, 62}, skin);
        // 16 x 10 boxes, as EyeW and EyeH say below, so the lids fit and a failure stems from the
        // overlays.
        for (const TRect& white : {TRect{24, 24, 40, 34}, TRect{44, 24, 60, 34}})
            s.FillEllipse(white, 0xFFFFFF, s.Bounds());
        // Drawn last, one pixel each, because the skin would otherwise cover them.
        for (const TPoint p : spots) s.FillRect({p.x, p.y, p.x + 1, p.y + 1}, 0x2E1E18);
        TBitmap b;
        b.Width = s.Width();
        b.Height = s.Height();
        for (std::int32_t y = 0; y < b.Height; ++y) b.Pixels.insert(b.Pixels.end(), s.Row(y), s.Row(y) + b.Width);
        folder.Write("faces/0.bmp", EncodeBmp24(b));
        folder.Write("glimsy.ini",
                     "[Settings]\nNames=Round\n[Round]\nNumRegs=1\nNumPoints=4\nPointList=4,4,76,4,76,62,4,62\n"
                     "Sep=10\nCenterX=40\nCenterY=20\nDim=4\nDim2=3\nDimY=1\nPupW=4\nPupH=4\nExpr=1\nBlink=1\n"
                     "EyeW=16\nEyeH=10\n");
        return CheckFaces(folder.Path()).at(0);
    }
    Headless::TTempFolder folder;
};

// The reference colour comes from the face itself, so yellow and brown skins pass alike. One
// differing pixel under an overlay is enough to name it, even on its edge.
TEST_F(ExpressionFaceTest, OverlaysSitOnTheSkinUnderTheOpenMouthsCorner) {
    const struct {
        const char* what;
        std::uint32_t skin;
        std::vector<TPoint> spots;
        std::vector<std::string> off;
    } cases[] = {
        {"the shipped yellow", 0xFFE99A, {}, {}},
        {"a brown skin", 0xA06642, {}, {}},
        {"a spot under the right crease's corner", 0xA06642, {{69, 37}}, {"Reye"}},
        {"a spot on the left crease's top edge", 0xFFC8D0, {{12, 24}}, {"Leye"}},
        // The skin is taken there, so the rest is off it; the closed mouth draws only where
        // the other two mouths draw as well, which the resting-mouth rule lets through.
        {"a spot under the open mouth's corner",
         0xA06642,
         {{27, 57}},
         {"Mouth1", "Mouth2", "Leye", "Reye", "Elbow1", "Elbow2"}},
    };
    for (const auto& c : cases) {
        const TFaceReport r = Check(c.skin, c.spots);
        EXPECT_EQ(r.OverlaysOffSkin, c.off) << c.what;
        EXPECT_EQ(r.Ok(), c.off.empty()) << c.what;
    }
}

}  // namespace
