/*
 * Drives the window that adds a face from a picture file, as a user would, and checks how the
 * picture is cut out and how the name is settled. Add writes the picture, starts the form and
 * opens the window; the dialog handler supplies the file and the modal handler passes the window
 * to the test's user function. That function has to be set before Add and has to close the window
 * with a button. What the tests need afterwards they copy out while the window is open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "newface/NewFaceForm.h"
#include "platform/Dialogs.h"
#include "tests/unit/Fixture.h"

namespace {

constexpr std::uint32_t Key = 0xFF00FF, Skin = 0xE0A070;
// Round and Tall are the names already taken, which the naming test runs into.
const std::string Before = "[Settings]\r\nGuy=1\r\nNames=Round,Tall\r\n\r\n[Round]\r\nSep=7\r\n[Tall]\r\nSep=7\r\n";

// An oval face on a key colour with a mouth of that colour inside: 80 x 72.
TBitmap OvalFace() {
    // The oval spans x 2 to 78 and y 2 to 70, so the key colour surrounds it on every side. The
    // mouth, of radius 4 around 40,50, has skin between it and that ground, which makes it an
    // enclosed region of the background's colour.
    TBitmap b;
    b.Width = 80;
    b.Height = 72;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 80; ++x) {
            const double dx = (x - 40) / 38.0, dy = (y - 36) / 34.0;
            const bool mouth = std::hypot(x - 40, y - 50) <= 4;
            b.Pixels.push_back(dx * dx + dy * dy <= 1 && !mouth ? Skin : Key);
        }
    return b;
}

TBitmap Noise() {
    TBitmap b;
    b.Width = b.Height = 90;
    // The product wraps at 32 bits and the shift keeps its upper 24, so neighbouring pixels differ
    // widely and there is no even ground to cut away. The result is the same on every run.
    for (std::uint32_t i = 0; i < 90 * 90; ++i) b.Pixels.push_back((i * 2654435761u >> 8) & 0xFFFFFF);
    return b;
}

class NewFaceCutOutTest : public DivoTest {
protected:
    void SetUp() override {
        Ini(Before);
        Picture(0, 60, 100);
        Picture(1, 60, 100);
        std::filesystem::create_directory("pictures");
        // Both handlers read chosen and user when they are called, not here, so a test may change
        // them between two calls of Add.
        Headless::SetOpenDialogHandler(
            [this](TOpenDialog&) -> std::optional<std::string> { return folder.Path() + "/pictures/" + chosen; });
        Headless::SetModalHandler([this](TForm& f) {
            if (auto* n = dynamic_cast<TNewFaceForm*>(&f)) user(*n);
        });
    }
    void Add(const std::string& name, const TBitmap& picture) {
        chosen = name;
        folder.Write("pictures/" + name, EncodeBmp24(picture));
        TForm1& f = Start();
        f.AddFace1Click(f.AddFace1);
    }
    std::string chosen;
    std::function<void(TNewFaceForm&)> user;
};

// The face's pixel (x, y) as the window shows it.
bool Shown(const TNewFaceForm& n, std::int32_t x, std::int32_t y) { return n.FacePicture().Fill.Contains(x, y); }
void Press(TNewFaceForm& n, TMouseButton b, std::int32_t x, std::int32_t y) {
    const std::int32_t z = n.Zoom();
    // Aims at the middle of the zoomed pixel: at a zoom of 2, pixel 39 covers offsets 78 and 79,
    // and the click falls on 79.
    Headless::Press(n, b, n.Picture->Left() + x * z + z / 2, n.Picture->Top() + y * z + z / 2);
}

TEST_F(NewFaceCutOutTest, TheChoicesRedrawAtOnceAndARightClickTogglesARegion) {
    user = [](TNewFaceForm& n) {
        EXPECT_TRUE(n.CutBackground->Checked());
        EXPECT_TRUE(n.Tolerance->Visible());
        EXPECT_EQ(n.Tolerance->Position(), DefaultTolerance);
        EXPECT_FALSE(n.Notice->Visible());
        EXPECT_TRUE(Shown(n, 39, 49)) << "the mouth, enclosed, is face";
        Press(n, TMouseButton::mbRight, 39, 49);
        EXPECT_FALSE(Shown(n, 39, 49)) << "cut away";
        EXPECT_TRUE(Shown(n, 39, 30));
        // Another pixel of the mouth than the first click's: the toggle goes by region, not by the
        // pixel hit.
        Press(n, TMouseButton::mbRight, 40, 50);
        EXPECT_TRUE(Shown(n, 39, 49)) << "and taken back";
        // Skin and ground are flat colours, so even with no tolerance the face stays whole.
        n.Tolerance->UserChanged(0);
        EXPECT_EQ(n.CutOutChoice().Tolerance, 0);
        EXPECT_TRUE(Shown(n, 39, 30));
        Headless::Click(*n.CutWhole);
        EXPECT_FALSE(n.Tolerance->Visible());
        EXPECT_TRUE(Shown(n, 2, 35)) << "the whole picture reaches its sides";
        EXPECT_FALSE(Shown(n, 0, 0));
        Press(n, TMouseButton::mbRight, 39, 49);
        EXPECT_TRUE(Shown(n, 39, 49)) << "a right click changes only the background cut";
        Headless::Click(*n.CutOval);
        EXPECT_FALSE(Shown(n, 2, 2));
        EXPECT_TRUE(Shown(n, 39, 49));
        Headless::Click(*n.CutBackground);
        EXPECT_FALSE(Shown(n, 0, 0));
        Headless::Click(*n.CancelButton);
    };
    Add("Oval.bmp", OvalFace());
}

TEST_F(NewFaceCutOutTest, APhotoStartsAsAnOvalAndSaysSo) {
    std::string notice;
    user = [&](TNewFaceForm& n) {
        EXPECT_TRUE(n.CutOval->Checked());
        EXPECT_FALSE(n.Tolerance->Visible());
        // Copied here because the window's controls can't be relied on once Add has returned.
        notice = n.Notice->Visible() ? n.Notice->Caption : "";
        // The user's own choice: the reason no longer holds.
        Headless::Click(*n.CutWhole);
        EXPECT_EQ(n.Notice->Caption.find(NoBackgroundOval), std::string::npos);
        Headless::Click(*n.CancelButton);
    };
    Add("Photo.bmp", Noise());
    EXPECT_NE(notice.find(NoBackgroundOval), std::string::npos) << notice;
}

TEST_F(NewFaceCutOutTest, TheWindowSaysWhatItDidToTheName) {
    const std::string longName(40, 'n');
    // Expected results, row by row: the comma parts the entries of Names, and brackets and the
    // equals sign have a meaning in an ini file, so they are dropped; 40 letters are cut to 31;
    // "round" counts as taken by Round, so case makes no difference.
    const struct {
        std::string file, shown, words;
    } cases[] = {
        {"Grandma.bmp", "Grandma", ""},
        {"my,bear [x=1].bmp", "mybear x=1", "The name is cleaned to \"mybear x=1\"."},
        {longName + ".bmp", std::string(31, 'n'), "The name is cut to 31 characters."},
        {"round.bmp", "round 2", "\"round\" is taken: it is saved as \"round 2\"."},
    };
    for (const auto& c : cases) {
        std::string shown, notice;
        user = [&](TNewFaceForm& n) {
            shown = n.NameEdit->Text();
            notice = n.Notice->Visible() ? n.Notice->Caption : "";
            // Cancelling keeps the list of names as it was, so each row meets the same two taken
            // names.
            Headless::Click(*n.CancelButton);
        };
        Add(c.file, OvalFace());
        EXPECT_EQ(shown, c.shown) << c.file;
        EXPECT_EQ(notice, c.words) << c.file;
    }
    // A name typed that is taken: the first OK shows the name it would be saved under, the second saves it.
    user = [](TNewFaceForm& n) {
        Press(n, TMouseButton::mbLeft, 25, 25);
        Press(n, TMouseButton::mbLeft, 55, 25);
        Headless::TypeText(*n.NameEdit, "Tall");
        // This OK must leave the window open with the new name in the box, or the second click
        // would have nothing to confirm.
        Headless::Click(*n.OKButton);
        EXPECT_EQ(n.NameEdit->Text(), "Tall 2");
        EXPECT_EQ(n.Instructions->Caption, "\"Tall\" is taken: it is saved as \"Tall 2\".");
        Headless::Click(*n.OKButton);
    };
    Add("Grandma.bmp", OvalFace());
    TIniFile ini(SettingsFile);
    // One new entry at the end, under the changed name; the cancelled windows before it left none.
    EXPECT_EQ(ini.ReadString("Settings", "Names", ""), "Round,Tall,Tall 2");
}

}  // namespace
