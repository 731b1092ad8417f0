/*
 * Runs the adding and removing of a user's face through the main form, with handlers standing in
 * for the person at the file dialog and at the new face window. A test sets the file to choose and
 * a function that acts on the window, calls the menu handler, then checks that the settings file,
 * the numbered pictures and the form agree. Several tests make a write fail or stop the program at
 * each file step in turn, then start again on the same folder. Coordinates in the checks follow
 * from the oval drawn by OvalFace and the cut around it.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "config/FaceDescription.h"
#include "config/Settings.h"
#include "eyes/Blink.h"
#include "newface/NewFaceForm.h"
#include "platform/Dialogs.h"
#include "tests/unit/Fixture.h"

namespace {

// Two colours far apart, so one pixel is enough to tell background from face. Key is also the
// colour of the mouth, which puts it both outside and inside the face.
constexpr std::uint32_t Key = 0xFF00FF, Skin = 0xE0A070;
// Guy=1 puts Tall on show. Neither face is marked Added, so the remove item has to stay hidden
// until a face is added.
const std::string Before =
    "[Settings]\r\nGuy=1\r\nX=300\r\nY=200\r\nNames=Round,Tall\r\n\r\n"
    "[Round]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY=30\r\n"
    "\r\n[Tall]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY="
    "30\r\n";

// An oval face on a key colour, with a mouth of that colour: 80 x 72.
TBitmap OvalFace() {
    TBitmap b;
    b.Width = 80;
    b.Height = 72;
    b.Pixels.assign(80 * 72, Key);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 80; ++x) {
            // The ellipse is centred on (40, 36) and reaches 38 across and 34 down, so the face
            // covers columns 2 to 78, which is 77 wide. The mouth is the disc of radius 4 around
            // (40, 50), left in the key colour.
            const double dx = (x - 40) / 38.0, dy = (y - 36) / 34.0, mx = x - 40, my = y - 50;
            if (dx * dx + dy * dy <= 1 && mx * mx + my * my > 16) b.Pixels[size_t(y) * 80 + size_t(x)] = Skin;
        }
    return b;
}

// A press on the face's pixel (x, y), in the middle of the block the window shows it as.
void PressFace(TNewFaceForm& n, std::int32_t x, std::int32_t y) {
    // At zoom 4, pixel 28 covers 112 to 115 from the picture's left edge, and the press lands on
    // 114. Aiming at the middle keeps the press off the border between two blocks.
    const std::int32_t z = n.Zoom();
    Headless::Press(n, TMouseButton::mbLeft, n.Picture->Left() + x * z + z / 2, n.Picture->Top() + y * z + z / 2);
}

// Room left for a few lines, not for a face's section.
std::string NearlyFull() { return Before + ";" + std::string(MaxIniFileSize - Before.size() - 200, 'x') + "\r\n"; }

// Starts each test with two faces, their pictures and a picture file to add, and installs the two
// handlers that act for the user. Both handlers read the members chosen and user when they are
// called, so a test may change these after SetUp.
class AddFaceTest : public DivoTest {
protected:
    void SetUp() override {
        Ini(Before);
        Picture(0, 60, 100);
        Picture(1, 60, 100);
        std::filesystem::create_directory("pictures");
        // The added face takes its name from the file name without the extension, here one with a
        // blank in it.
        folder.Write("pictures/Grandma Rose.bmp", EncodeBmp24(OvalFace()));
        // The user's dialog ends in the picture's folder, as the system's may.
        Headless::SetOpenDialogHandler([this](TOpenDialog&) -> std::optional<std::string> {
            // After this the current folder is no longer the one the program started in, so a
            // relative path used later by the form would go astray unless the form allows for it.
            std::filesystem::current_path(folder.Path() + "/pictures");
            return folder.Path() + "/pictures/" + chosen;
        });
        // Other modal forms pass through without any action. A user function that returns without
        // pressing OK or Cancel counts as closing the window.
        Headless::SetModalHandler([this](TForm& f) {
            if (auto* n = dynamic_cast<TNewFaceForm*>(&f)) user(*n);
        });
    }
    std::vector<std::string> FaceFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path() + "/faces"))
            names.push_back(e.path().filename().string());
        // A directory lists its files in no particular order, so they are sorted before being
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string chosen = "Grandma Rose.bmp";
    // Two eyes and OK, after a click on the background and one too close.
    std::function<void(TNewFaceForm&)> user = [](TNewFaceForm& n) {
        PressFace(n, 2, 2);
        EXPECT_EQ(n.Instructions->Caption, OnBackground);
        // OK with no eye placed must leave the window open and ask for the eyes.
        Headless::Click(*n.OKButton);
        EXPECT_EQ(n.Instructions->Caption, EyesFirst);
        PressFace(n, 28, 24);
        // About 6 pixels from the first eye at (28, 24). It is refused and not counted, so the
        // next press still places the second eye, and the count of 2 below holds.
        PressFace(n, 30, 30);
        EXPECT_EQ(n.Instructions->Caption, TooClose);
        PressFace(n, 52, 24);
        EXPECT_EQ(n.EyesPlaced(), 2);
        // Page Up makes the pupils one step larger.
        Headless::PressKey(n, vkPrior);
        Headless::Click(*n.OKButton);
    };
};

TEST_F(AddFaceTest, AFaceAddedFromAPictureShowsAndRemovingItGivesTheFileBack) {
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    // The test ends here on a wrong count, because the menu items of the new face are reached by
    // number below.
    ASSERT_EQ(f.Catalogue.Count(), 3);
    EXPECT_EQ(f.CurrentFace, 2);
    EXPECT_EQ(f.Select1->Items(2)->Caption, "Grandma Rose");
    EXPECT_TRUE(f.Select1->Items(2)->Checked());
    // The new face's item comes in at place 2, and the item that followed the faces moves on to 3.
    // After the removal it is back at 2.
    EXPECT_EQ(f.Select1->Items(3), f.N2);
    EXPECT_TRUE(f.RemoveFace1->Visible);
    EXPECT_EQ(f.RemoveFace1->Caption, "&Remove Grandma Rose...");
    // Found in the folder it was started in, whatever the dialog did.
    TIniFile ini(SettingsFile);
    EXPECT_EQ(ini.ReadString("Settings", "Names", ""), "Round,Tall,Grandma Rose");
    EXPECT_EQ(ini.ReadInteger("Grandma Rose", "Added", 0), 1);
    // The default asked for is 1 while 0 is expected, so a missing key would fail the check.
    EXPECT_EQ(ini.ReadInteger("Grandma Rose", "Expr", 1), 0);
    // The eyes were placed at columns 28 and 52, 24 apart, and Sep is half of that.
    EXPECT_EQ(ini.ReadInteger("Grandma Rose", "Sep", 0), 12);

    const TBitmap saved = LoadBmpFile("faces/2.bmp");
    EXPECT_EQ(saved.Width, 77);           // cut to the face
    // The cut takes away 2 columns and 2 rows, so this is (40, 49) of the drawing, inside the
    // mouth.
    EXPECT_EQ(saved.Pixel(38, 47), Key);  // the mouth, so the background takes a colour of its own
    EXPECT_NE(saved.Pixel(0, saved.Height - 1), Key);
    EXPECT_EQ(f.BoundsRect().Width(), 77);
    const TPixelMask* region = Headless::WindowRegion(f.Handle());
    // The pointer is used in the lines below, so a missing region has to end the test.
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(region->Contains(38, 20));  // the skin
    EXPECT_TRUE(region->Contains(38, 45));  // the mouth: the key colour, but not joined to the border
    EXPECT_FALSE(region->Contains(0, 0));   // a corner outside the oval

    // Answering No must leave the face in place, before the same click with Yes removes it.
    Headless::SetMessageBoxAnswer(mrNo);
    f.RemoveFace1Click(f.RemoveFace1);
    EXPECT_EQ(f.Catalogue.Count(), 3);
    Headless::SetMessageBoxAnswer(mrYes);
    f.RemoveFace1Click(f.RemoveFace1);
    EXPECT_EQ(f.Catalogue.Count(), 2);
    // The removed face was on show, and the first face takes its place, not the one shown before
    // the Add.
    EXPECT_EQ(f.CurrentFace, 0);
    EXPECT_TRUE(f.Select1->Items(0)->Checked());
    EXPECT_EQ(f.Select1->Items(2), f.N2);
    EXPECT_FALSE(f.RemoveFace1->Visible);
    // Guy is the one value that may differ from the start: the section, the name and the blank
    // lines of the added face all have to be gone again.
    std::string expected = Before;
    expected.replace(expected.find("Guy=1"), 5, "Guy=0");
    EXPECT_EQ(ReadIni(), expected);
    EXPECT_EQ(FaceFiles(), (std::vector<std::string>{"0.bmp", "1.bmp"}));
}

TEST_F(AddFaceTest, NothingIsHalfAdded) {
    // Each case breaks the Add at another point: the window, the picture's write, the settings'
    // write, the reading of the file, the size of the face and the size of the settings file. The
    // checks after it are the same for all of them, since no trace of the face may remain.
    const struct {
        std::string why;
        std::function<void()> arrange;
        std::string message;  // part of the one message shown, empty for none
    } cases[] = {
        {"cancelled", [this] { user = [](TNewFaceForm& n) { Headless::Click(*n.CancelButton); }; }, ""},
        {"the picture can't be written", [] { Headless::FailNextReplace("The disk is full", FacePicturePath(2)); },
         "The disk is full"},
        {"the settings can't be written", [] { Headless::FailNextReplace("The disk is full", SettingsFile); },
         "The disk is full"},
        {"not a picture", [this] { folder.Write("pictures/notes.bmp", "shopping list"), chosen = "notes.bmp"; },
         "notes.bmp"},
        {"a face too small",
         [this] {
             TBitmap b = OvalFace();
             b.Pixels.assign(b.Pixels.size(), Key);
             // Rows 10 to 24 and columns 1 to 78 are filled, which gives the 78 x 15 of the
             // expected message.
             for (int y = 10; y < 25; ++y)
                 for (int x = 1; x < 79; ++x) b.Pixels[size_t(y) * 80 + size_t(x)] = Skin;
             folder.Write("pictures/tiny.bmp", EncodeBmp24(b));
             chosen = "tiny.bmp";
         },
         "the face is only 78 x 15 pixels"},
        {"the settings file would pass its limit", [this] { Ini(NearlyFull()); }, "it would grow past 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Ini(Before);
        c.arrange();
        // Read after the case is arranged, because the last case writes its own settings file, 197
        // bytes short of the limit.
        const std::string before = ReadIni();
        TForm1& f = Start();
        // Messages shown during the start are dropped, so the count below is of those from the
        // Add.
        Headless::ClearLog();
        f.AddFace1Click(f.AddFace1);
        EXPECT_EQ(f.Catalogue.Count(), 2);
        EXPECT_EQ(f.CurrentFace, 1);
        // Compared inside EXPECT_TRUE so that a failure does not print both texts, which in the
        // last case are some 16 MB each.
        EXPECT_TRUE(ReadIni() == before);
        EXPECT_EQ(FaceFiles(), (std::vector<std::string>{"0.bmp", "1.bmp"}));
        const auto boxes = MessageBoxes();
        if (c.message.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
        }
        // Cases change the chosen file or the user's actions, so both are set again for the next
        // one. These actions go straight to OK, so a case that reaches the window fails for its
        // own reason.
        chosen = "Grandma Rose.bmp";
        user = [](TNewFaceForm& n) {
            PressFace(n, 28, 24);
            PressFace(n, 52, 24);
            Headless::Click(*n.OKButton);
        };
    }
}

TEST_F(AddFaceTest, APictureOfMorePiecesThanAnOutlineHoldsSaysHowMuchOfTheFaceIsKept) {
    TBitmap b = OvalFace();
    b.Pixels.assign(b.Pixels.size(), Key);
    // Piece n starts at column 13n and is 10 - n wide, so the six are 10, 9, 8, 7, 6 and 5
    // columns, all 30 high, with at least 3 columns of background between them. Without the last
    // two, 34 of 45 columns remain, which is 75 percent rounded down.
    for (int piece = 0; piece < 6; ++piece)
        for (int y = 10; y < 40; ++y)
            for (int x = piece * 13; x < piece * 13 + 10 - piece; ++x) b.Pixels[size_t(y) * 80 + size_t(x)] = Skin;
    folder.Write("pictures/spots.bmp", EncodeBmp24(b));
    chosen = "spots.bmp";
    std::string notice;
    // The notice is copied while the window is open, and no button is pressed, so no face is
    // added.
    user = [&](TNewFaceForm& n) {
        if (n.Notice->Visible()) notice = n.Notice->Caption;
    };
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    // Left out: the two smallest of six pieces, 6 and 5 of 45 columns. Only 30 high, it was enlarged too.
    EXPECT_EQ(notice, EnlargedText(3) + " " + KeptText(75));
    EXPECT_EQ(f.Catalogue.Count(), 2);  // closed without OK
}

// A 16 x 16 icon on white becomes a 64 x 64 face, each pixel a 4 x 4 block, its white eyes kept;
// the window shows it 4 times larger again, and a click anywhere in a block is that pixel.
TEST_F(AddFaceTest, ATinyPictureIsEnlargedByAWholeFactorAndShownZoomed) {
    // The picture is 20 x 20 with a white border of 2, so that there is a background to cut away
    // from the 16 x 16 icon.
    TBitmap icon;
    icon.Width = icon.Height = 20;
    icon.Pixels.assign(400, 0xFFFFFF);
    // The factor x * y % 11 is at most 10, so the colours run from 0x203040 to 0x3E6286. None
    // comes near white, and the uneven pattern would show a block that was shifted or blended.
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x)
            icon.Pixels[size_t(y) * 20 + size_t(x)] = 0x203040 + 0x030507 * std::uint32_t(x * y % 11);
    // The eye at (6, 7) is (4, 5) once the border is cut, and enlarged 4 times it covers columns
    // 16 to 19 and rows 20 to 23. These whites are enclosed by the icon, so they must not be cut
    // away with the background.
    for (const int x : {6, 13}) icon.Pixels[7 * 20 + size_t(x)] = 0xFFFFFF;
    folder.Write("pictures/icon.bmp", EncodeBmp24(icon));
    chosen = "icon.bmp";
    std::int32_t zoom = 0;
    user = [&](TNewFaceForm& n) {
        zoom = n.Zoom();
        // The face is 64 wide after enlarging, and the window shows each of its pixels as a 4 x 4
        // block: 64 * 4 = 256.
        EXPECT_EQ(n.Picture->Width(), 256);
        // The eye's enlarged pixel (17, 21) is shown from (68, 84) to (71, 87); its right neighbour from 72.
        EXPECT_EQ(n.PictureAt(71, 87), (TPoint{17, 21}));
        EXPECT_EQ(n.PictureAt(72, 84), (TPoint{18, 21}));
        Headless::Press(n, TMouseButton::mbLeft, 71, 87);
        // 180 / 4 = 45 and 84 / 4 = 21, a pixel of the second eye, which covers columns 44 to 47.
        Headless::Press(n, TMouseButton::mbLeft, 180, 84);  // (45, 21)
        Headless::Click(*n.OKButton);
    };
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    EXPECT_EQ(zoom, 4);
    ASSERT_EQ(f.Catalogue.Count(), 3);
    const TBitmap saved = LoadBmpFile("faces/2.bmp");
    ASSERT_EQ(saved.Width, 64);
    ASSERT_EQ(saved.Height, 64);
    TIniFile ini(SettingsFile);
    // Block for block, but for the whites painted over the eyes.
    TFaceGeometry g;
    ASSERT_TRUE(ReadFaceDescription(ini, "icon", g));
    // Differences are counted and checked once, so a wrong picture gives one failure and not
    // thousands.
    std::size_t unlike = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (!EyeBox(g, 0).Contains(x, y) && !EyeBox(g, 1).Contains(x, y))
                unlike += saved.Pixel(x, y) != icon.Pixel(2 + x / 4, 2 + y / 4);
    EXPECT_EQ(unlike, 0u);
    // The icon fills its square, so even the last corner belongs to the window, unlike the corners
    // of the oval.
    EXPECT_TRUE(Headless::WindowRegion(f.Handle())->Contains(63, 63));
    // The clicks were on columns 17 and 45: half of the 28 between them is 14, and their middle is
    // 31, which the next check finds from CenterX and half the pupil's width.
    EXPECT_EQ(ini.ReadInteger("icon", "Sep", 0), 14);
    EXPECT_EQ(ini.ReadInteger("icon", "CenterX", 0) + ini.ReadInteger("icon", "PupW", 0) / 2, 31);
    EXPECT_EQ(ini.ReadInteger("icon", "CenterY", 0) + 7 + ini.ReadInteger("icon", "PupH", 0) / 2, 21);
}

TEST_F(AddFaceTest, RemovingAFaceBeforeOthersRenumbersTheirPictures) {
    // Mine is the added face, is on show, and stands between two shipped ones, so its removal has
    // to renumber Tall.
    Ini("[Settings]\r\nGuy=1\r\nNames=Round,Mine,Tall\r\n\r\n[Round]\r\nSep=7\r\n[Mine]\r\nSep=7\r\nAdded=1\r\n"
        "[Tall]\r\nSep=7\r\n");
    Picture(1, 30, 40, 0x102030);
    Picture(2, 50, 60, 0x405060);
    TForm1& f = Start();
    EXPECT_TRUE(f.RemoveFace1->Visible);
    Headless::SetMessageBoxAnswer(mrYes);
    f.RemoveFace1Click(f.RemoveFace1);
    // Tall's section stays as it was, and its number falls from 2 to 1. Guy goes to 0, the first
    // face.
    EXPECT_EQ(ReadIni(), "[Settings]\r\nGuy=0\r\nNames=Round,Tall\r\n\r\n[Round]\r\nSep=7\r\n[Tall]\r\nSep=7\r\n");
    EXPECT_EQ(FaceFiles(), (std::vector<std::string>{"0.bmp", "1.bmp"}));
    // The colour was given to picture 2, which shows that Tall's picture moved along and Mine's
    // was not left in its place.
    EXPECT_EQ(LoadBmpFile("faces/1.bmp").Pixel(0, 0), 0x405060u);
    EXPECT_EQ(f.Select1->Items(1)->Caption, "Tall");
    // A shipped face has no remove item.
    f.GuyClick(f.Select1->Items(1));
    EXPECT_FALSE(f.RemoveFace1->Visible);
}

// A kill at each step on the disk, then a fresh start on the same folder: the catalogue, the
// sections and the pictures agree, as before the Remove or as after it.
TEST_F(AddFaceTest, ARemoveKilledAtAnyStepIsCompletedOrUndoneByTheNextStart) {
    // These are the two catalogues allowed after a kill. A mixture, such as a name without its
    // section, is a failure.
    const std::vector<std::string> before = {"Round", "Mine", "Mid", "Tall"}, after = {"Round", "Mid", "Tall"};
    const struct {
        std::string why;
        // A face's picture is known by its colour and not by its number, since the numbers change
        // when a face is removed.
        std::map<std::string, std::uint32_t> colours;  // 0: the face has no picture
    } cases[] = {
        {"every face has its picture",
         {{"Round", 0x101010}, {"Mine", 0x203040}, {"Mid", 0x405060}, {"Tall", 0x607080}}},
        {"a face after it has none", {{"Round", 0x101010}, {"Mine", 0x203040}, {"Mid", 0}, {"Tall", 0x607080}}},
        {"it has none itself", {{"Round", 0x101010}, {"Mine", 0}, {"Mid", 0x405060}, {"Tall", 0x607080}}},
    };
    for (const auto& c : cases) {
        // The kill moves on by one file step each round. The loop ends at the first round in which
        // the removal finishes without being killed, so no number of steps is written down here.
        for (int step = 1;; ++step) {
            SCOPED_TRACE(c.why + ", killed at step " + std::to_string(step));
            // The round before may have left moved pictures or a half done removal, so the folder
            // is built anew.
            std::filesystem::remove_all(folder.Path() + "/faces");
            Ini("[Settings]\r\nGuy=0\r\nNames=Round,Mine,Mid,Tall\r\n\r\n[Round]\r\nSep=7\r\n[Mine]\r\nSep=7\r\nAdded="
                "1\r\n"
                "[Mid]\r\nSep=7\r\n[Tall]\r\nSep=7\r\n");
            for (size_t i = 0; i < before.size(); ++i)
                if (c.colours.at(before[i])) Picture(int(i), 30, 40, c.colours.at(before[i]));
            TForm1& f = Start();
            Headless::SetMessageBoxAnswer(mrYes);
            // Set after the start, so that the steps counted are those of the removal and not of
            // the start.
            Headless::KillAtFileStep(step);
            bool killed = false;
            try {
                // Round is on show, so Mine is removed by its number rather than through the menu
                // item.
                f.RemoveFace(1);
            } catch (const Headless::TKilled&) {
                killed = true;
            }
            // The kill is switched off, because the start that follows has to be free to finish or
            // undo the removal.
            Headless::KillAtFileStep(0);
            Headless::ClearLog();
            Start();
            // The recovery is silent: the user sees no message, whichever way it went.
            EXPECT_TRUE(MessageBoxes().empty());
            TIniFile ini(SettingsFile);
            const std::vector<std::string> names = ReadCatalogue(ini).Names;
            EXPECT_TRUE(names == before || names == after) << ini.ReadString("Settings", "Names", "");
            // The section must be there exactly when the name is, so a cut off removal cannot
            // leave one without the other.
            EXPECT_EQ(ini.SectionExists("Mine"), names == before);
            for (size_t i = 0; i < names.size(); ++i) {
                const std::string picture = "faces/" + std::to_string(i) + ".bmp";
                EXPECT_TRUE(ini.SectionExists(names[i]));
                if (const std::uint32_t colour = c.colours.at(names[i])) {
                    // A missing file ends the test here, before the next line tries to load it.
                    ASSERT_TRUE(FileExists(picture)) << picture;
                    EXPECT_EQ(LoadBmpFile(picture).Pixel(0, 0), colour) << picture;
                } else {
                    EXPECT_FALSE(FileExists(picture)) << picture;
                }
            }
            std::vector<std::string> expected;
            for (size_t i = 0; i < names.size(); ++i)
                if (c.colours.at(names[i])) expected.push_back(std::to_string(i) + ".bmp");
            // Sorted as text, the same way as FaceFiles. The full comparison also shows that no
            // working file of the removal is left in the folder.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(FaceFiles(), expected);
            if (!killed) {
                // A removal that was not interrupted has to end as done, so the older catalogue is
                // accepted after a kill and at no other time.
                EXPECT_EQ(names, after);
                break;
            }
        }
    }
}

// Unlike a removal, an interrupted Add may leave a picture that no face names. The next start
// moves it out of the way and says so, which keeps number 2 free for the Add that follows.
TEST_F(AddFaceTest, AnAddKilledAtAnyStepLeavesTheFaceAddedOrItsPictureAsideAndTheNextAddGoesOn) {
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        std::filesystem::remove_all(folder.Path() + "/faces");
        // A file set aside in an earlier round would make the next one take the name with " (2)",
        // and the checks below look for the plain name.
        std::filesystem::remove(folder.Path() + "/unused face 2.bmp");
        Ini(Before);
        Picture(0, 60, 100, 0x101010);
        Picture(1, 60, 100, 0x203040);
        TForm1& first = Start();
        Headless::KillAtFileStep(step);
        bool killed = false;
        try {
            first.AddFace1Click(first.AddFace1);
        } catch (const Headless::TKilled&) {
            killed = true;
        }
        Headless::KillAtFileStep(0);
        Headless::ClearLog();
        TForm1& f = Start();
        const std::vector<std::string> boxes = MessageBoxes();
        // Once the settings file names the face, the Add counts as done, so the picture must be
        // there and whole, and nothing is reported.
        if (f.Catalogue.Count() == 3) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(LoadBmpFile("faces/2.bmp").Width, 77);
        } else {
            ASSERT_EQ(f.Catalogue.Count(), 2);
            EXPECT_FALSE(FileExists("faces/2.bmp"));
            // A picture saved before the settings file names it.
            if (FileExists("unused face 2.bmp")) {
                EXPECT_EQ(LoadBmpFile("unused face 2.bmp").Width, 77);
                EXPECT_EQ(boxes,
                          (std::vector<std::string>{
                              "Blinkwood Divo|faces/2.bmp belonged to no face in glimsy.ini: it was moved beside "
                              "it as \"unused face 2.bmp\"."}));
            } else {
                EXPECT_TRUE(boxes.empty());
            }
        }
        // The count is 2 or 3, depending on how far the first Add came, and the new picture must
        // take exactly that number.
        const std::int32_t count = f.Catalogue.Count();
        f.AddFace1Click(f.AddFace1);
        EXPECT_EQ(f.Catalogue.Count(), count + 1);
        EXPECT_EQ(LoadBmpFile(FacePicturePath(count)).Width, 77);
        // Tall's picture must come through both Adds and the kill unchanged.
        EXPECT_EQ(LoadBmpFile("faces/1.bmp").Pixel(0, 0), 0x203040u);
        if (!killed) break;
    }
}

TEST_F(AddFaceTest, PicturesNoFaceNamesAreMovedAsideAtStartAndBeforeTheEyesAreClicked) {
    // The catalogue has faces 0 and 1, so pictures 2 and 3 belong to none. Each has its own
    // colour, so that it can be recognised under its new name.
    Picture(2, 30, 40, 0x102030);
    Picture(3, 30, 40, 0x405060);
    TForm1& f = Start();
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "Blinkwood Divo|faces/2.bmp belonged to no face in glimsy.ini: it was moved beside "
                                  "it as \"unused face 2.bmp\".\nfaces/3.bmp belonged to no face in glimsy.ini: it "
                                  "was moved beside it as \"unused face 3.bmp\"."}));
    EXPECT_EQ(LoadBmpFile("unused face 3.bmp").Pixel(0, 0), 0x405060u);

    // Another one appears while the program runs; the ones aside stay as they are.
    Picture(2, 30, 40, 0x708090);
    Headless::ClearLog();
    size_t boxesBeforeTheEyes = 0;
    // The usual actions are copied before user is replaced. Calling user from inside the new
    // function would call that function again without end.
    auto eyes = user;
    user = [&](TNewFaceForm& n) {
        // Counted at the moment the window opens, which shows that the message came before the
        // user did any work on the eyes.
        boxesBeforeTheEyes = MessageBoxes().size();
        eyes(n);
    };
    f.AddFace1Click(f.AddFace1);
    EXPECT_EQ(boxesBeforeTheEyes, 1u);
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "Blinkwood Divo|faces/2.bmp belonged to no face in glimsy.ini: it was moved beside "
                                  "it as \"unused face 2 (2).bmp\"."}));
    EXPECT_EQ(f.Catalogue.Count(), 3);
    EXPECT_EQ(LoadBmpFile("faces/2.bmp").Width, 77);
    // The file set aside at the start keeps its name and its colour, and the later one got " (2)".
    EXPECT_EQ(LoadBmpFile("unused face 2.bmp").Pixel(0, 0), 0x102030u);
    EXPECT_EQ(LoadBmpFile("unused face 2 (2).bmp").Pixel(0, 0), 0x708090u);
}

// A Remove that can't be finished: no Add until it is, said before any eye is placed.
TEST_F(AddFaceTest, AnAddThatCannotGoOnSaysSoBeforeTheNewFaceWindow) {
    TForm1& f = Start();
    // Written after the start, which would otherwise have met the unfinished removal itself. The
    // read of this file then fails, so the Add cannot finish the removal either.
    folder.Write("faces/removing.ini", "[Remove]\r\nNumber=1\r\n");
    Headless::FailReads(folder.Path() + "/faces/removing.ini", "Access is denied");
    bool shown = false;
    // The flag shows whether the new face window was opened at all.
    user = [&](TNewFaceForm&) { shown = true; };
    f.AddFace1Click(f.AddFace1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.Catalogue.Count(), 2);
    const std::vector<std::string> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Can't add a face: Can't finish removing a face: faces/removing.ini can't be read"),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("Access is denied"), std::string::npos) << boxes[0];
}

}  // namespace

namespace {

// A photo's background is only nearly one colour: within a small tolerance it is cut away.
TEST_F(AddFaceTest, AJpegsNoisyBackgroundIsCutAway) {
    TBitmap b = OvalFace();
    // The key colour becomes 0xF0F0F0, 0xE6E6E6 or 0xDCDCDC in turn. A row has 80 pixels, which 3
    // does not divide, so the pattern shifts from row to row and forms no plain stripes.
    for (size_t i = 0; i < b.Pixels.size(); ++i)
        if (b.Pixels[i] == Key) b.Pixels[i] = 0xF0F0F0 - 0x0A0A0A * std::uint32_t(i % 3);  // light grey, speckled
    // A JPEG's start and frame header (80 x 72): the stand-in decoder gives the picture.
    folder.Write("pictures/photo.jpg",
                 std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xC0, 0,    17, 8, 0,    72, 0,    80,  3,
                                           1,    0x22, 0,    2,    0x11, 1,  3, 0x11, 1,  0xFF, 0xD9});
    // The decoded picture is tied to this path, so the chosen file has to be this same one.
    Headless::SetDecodedPicture(folder.Path() + "/pictures/photo.jpg", b);
    chosen = "photo.jpg";
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    ASSERT_EQ(f.Catalogue.Count(), 3);
    EXPECT_EQ(f.BoundsRect().Width(), 77);  // cut to the oval, the speckles gone
    EXPECT_FALSE(Headless::WindowRegion(f.Handle())->Contains(0, 0));
}

}  // namespace

namespace {

// "+" and "-" size the pupils, except while the name box has the keys: then they are typed.
TEST_F(AddFaceTest, PlusAndMinusSizeThePupilsUnlessTheNameIsBeingTyped) {
    // Takes down the pupil width after each key, so that a single comparison at the end covers the
    // whole course.
    std::vector<std::int32_t> sizes;
    user = [&](TNewFaceForm& n) {
        PressFace(n, 28, 24);
        PressFace(n, 52, 24);
        sizes.push_back(n.Chosen().PupW);
        Headless::TypeText(*n.NameEdit, "Gran+ma");
        // The name box still has the focus after the typing, so the width noted next has to be the
        // same 5 as before.
        Headless::PressKey(n, vkAdd);  // typed, not a size
        sizes.push_back(n.Chosen().PupW);
        // With the focus off the name box, the same key now changes the size.
        n.OKButton->SetFocus();
        // Starting from 5, the keys give 6, 7, 6, 5 and 6: the two plus keys and Page Up add one,
        // minus and Page Down take one away.
        for (const std::uint32_t key : {vkAdd, vkOemPlus, vkSubtract, vkNext, vkPrior}) {
            Headless::PressKey(n, static_cast<std::uint16_t>(key));
            sizes.push_back(n.Chosen().PupW);
        }
        Headless::PressKey(n, vkReturn);
    };
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{5, 5, 6, 7, 6, 5, 6}));
    // The "+" in the section's name shows that the typed name was used, and 6 is the size left by
    // the last key.
    EXPECT_EQ(TIniFile(SettingsFile).ReadInteger("Gran+ma", "PupW", 0), 6);
}

}  // namespace

namespace {

// Once both eyes are placed the pupils follow the cursor; a cursor that can't be read (a locked
// workstation) leaves them where they are without a word, and Start again stops them.
TEST_F(AddFaceTest, ThePupilsFollowTheCursorOnceBothEyesArePlaced) {
    std::vector<std::int32_t> lefts;
    user = [&](TNewFaceForm& n) {
        // The cursor is set in screen coordinates, while the picture's are the window's, so the
        // window's origin is added.
        const TPoint origin = n.ClientOrigin();
        const std::int32_t z = n.Zoom();
        Headless::SetCursorPos(origin.x + 28 * z, origin.y + 24 * z);
        PressFace(n, 28, 24);
        PressFace(n, 52, 24);
        const auto step = [&](std::int32_t x) {
            Headless::SetCursorPos(x, origin.y + 24 * z);
            // The pupils move as time passes and not on the cursor's move itself, so the clock has
            // to advance before the position is read.
            Headless::AdvanceTime(20);
            lefts.push_back(n.Pupil1->Left());
        };
        step(origin.x + 28 * z);  // on the left eye's middle
        step(origin.x - 500);     // far to the left
        Headless::SetCursorAvailable(false);
        // The cursor is given a new place while it cannot be read, so an unchanged pupil shows
        // that this place was not used.
        step(origin.x + 900);
        Headless::SetCursorAvailable(true);
        step(origin.x + 900);  // far to the right
        Headless::Click(*n.StartAgainButton);
        // The cursor goes far left while the pupil was last at the right, so a pupil still
        // following would be seen to move.
        step(origin.x - 500);
        Headless::Click(*n.CancelButton);
    };
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    // The function may not have run to its end, and the entries are read by number below.
    ASSERT_EQ(lefts.size(), 5u);
    EXPECT_LT(lefts[1], lefts[0]);
    EXPECT_EQ(lefts[2], lefts[1]);
    EXPECT_GT(lefts[3], lefts[0]);
    EXPECT_EQ(lefts[4], lefts[3]);
    EXPECT_TRUE(MessageBoxes().empty());
}

}  // namespace
