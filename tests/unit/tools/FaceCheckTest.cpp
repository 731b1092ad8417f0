#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "platform/headless/Headless.h"
#include "tools/FaceCheck.h"

namespace {

namespace fs = std::filesystem;

class FaceCheckTest : public ::testing::Test {
protected:
    FaceCheckTest() { fs::copy(fs::path(DIVO_SOURCE_DIR) / "data", folder.Path(), fs::copy_options::recursive); }
    std::string Ini() const {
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
        const size_t at = text.find("\n" + key + "=", section) + key.size() + 2;
        const size_t end = text.find_first_of("\r\n", at);
        SetIni(text.substr(0, at) + f(text.substr(at, end - at)) + text.substr(end));
    }
    // Adds `by` to every number of the key's value.
    void Shift(const std::string& key, int by) const {
        Rewrite(key, [by](const std::string& value) {
            std::string shifted, rest = value;
            std::smatch m;
            while (std::regex_search(rest, m, std::regex("[0-9]+"))) {
                shifted += m.prefix().str() + std::to_string(std::stoi(m.str()) + by);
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
    ASSERT_GE(reports.size(), 8u);
    for (const auto& r : reports) EXPECT_TRUE(r.Ok()) << r.Name;
}

TEST_F(FaceCheckTest, AnOutlineMovedByAFewPixelsFails) {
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
    fs::remove(fs::path(folder.Path()) / "faces" / "0.bmp");
    const auto reports = CheckFaces(folder.Path());
    EXPECT_FALSE(reports.at(0).Problems.empty());
}

TEST_F(FaceCheckTest, APolygonDeclaringMoreThan200PointsIsAProblem) {
    // The program keeps 200 points of a polygon: the count is checked as the file declares it.
    const struct {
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
        fs::current_path(elsewhere);
        const auto reports = CheckFaces(folder.Path());
        EXPECT_EQ(fs::current_path(), elsewhere) << c.what;
        EXPECT_EQ(reports.at(0).Name, c.first) << c.what;
        EXPECT_EQ(reports.at(0).Problems, c.problems) << c.what;
        EXPECT_FALSE(reports.at(0).Ok()) << c.what;
    }
}

}  // namespace
