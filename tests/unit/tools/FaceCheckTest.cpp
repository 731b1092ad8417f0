#include "tools/FaceCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/headless/Headless.h"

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
    // Rewrites the first face's section with f applied to the numbers of one key.
    void Shift(const std::string& key, int by) const {
        std::string text = Ini();
        const size_t section = text.find("[" + Names()[0] + "]");
        const size_t at = text.find("\n" + key + "=", section) + key.size() + 2;
        const size_t end = text.find_first_of("\r\n", at);
        std::string value = text.substr(at, end - at), shifted;
        std::smatch m;
        std::string rest = value;
        while (std::regex_search(rest, m, std::regex("[0-9]+"))) {
            shifted += m.prefix().str() + std::to_string(std::stoi(m.str()) + by);
            rest = m.suffix().str();
        }
        SetIni(text.substr(0, at) + shifted + rest + text.substr(end));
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

}  // namespace
