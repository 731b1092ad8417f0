/*
 * Drives the face window from start-up to exit against a headless platform and checks what the
 * user would see and what the settings file holds afterwards. A test first writes the settings and
 * pictures, since start-up reads them, then starts the form; running the application shows the
 * window and adds the tray icon. Clicks, cursor moves and time are fed in through Headless, and
 * results come back as form state, message boxes, window regions and an ordered log of platform
 * calls. Tests that repeat a start in a loop mostly reset Headless at the top of each round, so
 * that nothing from the round before is counted. The second fixture reduces this to one question:
 * which pixels of the window a face's polygons leave visible.
 */
#include <fstream>

#include "newface/FacePreview.h"
#include "platform/FileSystem.h"
#include "platform/Picture.h"
#include "platform/Random.h"
#include "tests/unit/Fixture.h"
#include "tools/FaceCheck.h"

namespace {

// Guy=1 selects the second name, so start-up shows Tall. Polygons share one PointList: of Tall's
// 16 numbers the first 8 are the outer rectangle and the next 8 the inner one, split by
// NumPoints=4,4. Round has no Expr key and Tall has Expr=0, which the expression tests rely on.
// Many expected numbers below come from here, so a change of value here breaks them.
const std::string TwoFaces =
    "[Settings]\nGuy=1\nX=300\nY=200\nNames=Round,Tall\n"
    "[Round]\nNumRegs=1\nNumPoints=4\nPointList=0,0,80,0,80,60,0,60\nSep=7\nCenterX=40\nCenterY=20\n"
    "[Tall]\nNumRegs=2\nNumPoints=4,4\nPointList=0,0,60,0,60,100,0,100,20,20,40,20,40,40,20,40\n"
    "Sep=8\nCenterX=30\nCenterY=30\nPupW=4\nPupH=5\nExpr=0\n";

// Adds to the common fixture the two-face setup and access to the face entries of the Select menu.
class FaceWindowTest : public DivoTest {
protected:
    // Picture numbers follow the order in Names: 0 is Round, 1 is Tall. The sizes equal the outer
    // polygons, 80 x 60 and 60 x 100, so a window's size tells which face is on show. Must come
    // before Start.
    void Faces() const {
        Ini(TwoFaces);
        Picture(0, 80, 60);
        Picture(1, 60, 100);
    }
    // Works because the faces are the first entries of the Select menu, so a face's number is also
    // its item index; the separator follows them.
    TMenuItem* FaceItem(int i) const { return form->Select1->Items(i); }
};

TEST_F(FaceWindowTest, StartUpRestoresFaceAndPositionInOrder) {
    Faces();
    TForm1& f = Start();
    // The whole log is compared, so a settings write or a tray icon call during start-up would
    // fail here too.
    EXPECT_EQ(Log(), (std::vector<std::string>{"VendorKey created Tarnwell/Blinkwood Divo", "SetShape"}));
    EXPECT_EQ(f.CurrentFace, 1);
    // X=300 and Y=200 from the settings plus Tall's 60 x 100 picture: right is 360, bottom is 300.
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 360, 300}));
    EXPECT_EQ(f.Pupil1->Width(), 4);
    EXPECT_EQ(f.Pupil2->Height(), 5);
    // The faces, then a separator, adding a face and (hidden for a shipped face) removing one.
    ASSERT_EQ(f.Select1->Count(), 5);
    EXPECT_TRUE(f.Select1->Items(2)->IsSeparator());
    EXPECT_EQ(f.Select1->Items(3)->Caption, "&Add a face from a picture...");
    EXPECT_FALSE(f.Select1->Items(4)->Visible);
    EXPECT_EQ(FaceItem(0)->Caption, "Round");
    EXPECT_EQ(FaceItem(1)->Caption, "Tall");
    EXPECT_FALSE(FaceItem(0)->Checked());
    EXPECT_TRUE(FaceItem(1)->Checked());
    EXPECT_EQ(FaceItem(1)->Tag, 1);
    EXPECT_TRUE(FaceItem(1)->RadioItem);
    for (TControl* c : f.Controls()) {
        // The loop covers the controls too, not just the form, because the hint has to appear
        // wherever on the face the mouse rests.
        EXPECT_EQ(c->Hint, "Right click for menu") << c->Name;
        EXPECT_TRUE(c->ShowHint) << c->Name;
    }
    // The icon tells the face window; it comes with the window's show.
    EXPECT_EQ(f.TrayIcon1->Owner(), &f);
    EXPECT_EQ(f.TrayIcon1->Hint, "Blinkwood Divo: click for menu");
    EXPECT_EQ(f.TrayIcon1->Icon, app->Icon());
    EXPECT_FALSE(f.TrayIcon1->Visible());
    EXPECT_TRUE(Headless::VendorKeyExists("Tarnwell", "Blinkwood Divo"));
}

TEST_F(FaceWindowTest, TheFirstExpressionIsTheSameAtEveryStartAndLaterOnesAreNot) {
    // The section has no Expr=0, so expressions are in use for this face.
    Ini("[Settings]\nGuy=0\nNames=F\n[F]\nSep=7\n");
    Picture(0, 50, 50);
    std::vector<std::int32_t> first, later;
    for (int start = 0; start < 3; ++start) {
        RandSeed(0);  // the state a new process starts with
        TForm1& f = Start();
        first.push_back(f.ExpressionTicks);
        f.PickExpression();
        // Mixes the new duration with one further random draw, so that two starts with equal
        // durations can still be told apart by the generator's state.
        later.push_back(f.ExpressionTicks * 3 + Random() % 1000);
    }
    EXPECT_EQ(first[0], first[1]);
    EXPECT_EQ(first[1], first[2]);
    // Fails only if all three starts agree. Two equal values are allowed, since random draws may
    // coincide.
    EXPECT_FALSE(later[0] == later[1] && later[1] == later[2]);
}

TEST_F(FaceWindowTest, RunShowsTheFaceWithoutATaskbarButtonAndWithAnIcon) {
    Faces();
    TForm1& f = Start();
    app->Run();
    EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
    EXPECT_FALSE(Headless::ApplicationWindowVisible());
    EXPECT_TRUE(Headless::TrayIconPresent());
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo: click for menu");
    // Shown again with the application's window hidden already: nothing more is added.
    Headless::ClearLog();
    // FormShow runs a second time by hand; the empty log shows that it neither adds a second icon
    // nor hides the application's window again.
    f.FormShow(nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(FaceWindowTest, ARefusedTrayIconIsAddedWhenTheShellComesUp) {
    Faces();
    // Has to be set before Run, because the icon is added when the window is shown.
    Headless::SetTrayIconAccepted(false);
    Start();
    app->Run();
    EXPECT_FALSE(app->Terminated());
    EXPECT_FALSE(Headless::TrayIconPresent());
    Headless::SetTrayIconAccepted(true);
    // The restart is what makes the program try again: accepting icons alone, one line earlier,
    // adds nothing by itself.
    Headless::RestartShell();
    EXPECT_TRUE(Headless::TrayIconPresent());
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo: click for menu");
}

TEST_F(FaceWindowTest, TheIconComesBackWhenTheShellRestartsButNotOnceRemoved) {
    Faces();
    TForm1& f = Start();
    app->Run();
    Headless::RestartShell();
    EXPECT_TRUE(Headless::TrayIconPresent());
    // Ending the session takes the icon away for good. If the form still answered the shell's
    // restart afterwards, the icon would come back for a program that is leaving.
    f.FormEndSession(nullptr);
    Headless::RestartShell();
    EXPECT_FALSE(Headless::TrayIconPresent());
}

TEST_F(FaceWindowTest, ExitAndTheSystemsCloseMessageSaveAndRemoveTheIcon) {
    // Both ways out must give the same log, so they share one body; way.how names the failing one.
    const struct {
        const char* how;
        std::function<void(TForm1&)> close;
    } ways[] = {
        {"Exit", [](TForm1& f) { f.Exit1->Click(); }},
        {"the system's close", [](TForm1& f) { Headless::CloseRequest(f); }},
    };
    for (const auto& way : ways) {
        Headless::Reset();
        Faces();
        TForm1& f = Start();
        app->Run();
        // A position partly off the screen, to show that it is saved as it stands and not pulled
        // back to an edge.
        f.SetBounds(-40, 900, f.Width(), f.Height());
        // Drops the entries of start-up and show, so the comparison below covers closing alone.
        Headless::ClearLog();
        way.close(f);
        // One replacement of the file for the three keys: a kill in between can't leave them apart.
        EXPECT_EQ(Log(), (std::vector<std::string>{"Write ./glimsy.ini", "NotifyIcon delete", "Terminate"})) << way.how;
        // The form is still used after the close, so closing may hide it and end the loop but must
        // not destroy it at once.
        EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
        EXPECT_FALSE(Headless::TrayIconPresent());
        TIniFile ini("./glimsy.ini");
        // The defaults given here differ from the expected values, so a key that was not written
        // fails the check.
        EXPECT_EQ(ini.ReadInteger("Settings", "Guy", -1), 1);
        EXPECT_EQ(ini.ReadInteger("Settings", "X", 0), -40);
        EXPECT_EQ(ini.ReadInteger("Settings", "Y", 0), 900);
    }
}

// Guy is an index into Names, and Names can change while the program runs. At exit the index is
// therefore worked out from the name on show: with Names=Wide,Round,Tall, Tall is now number 2,
// not the 1 it was loaded as. A name no longer listed gives 0.
TEST_F(FaceWindowTest, ExitNamesTheFaceOnShowAsNamesStandsAtExit) {
    const struct {
        const char* names;  // as another program left Names while Tall (1) was on show
        std::int32_t guy;
    } cases[] = {
        {"Tall", 0},             // Round dropped: Tall moved down one
        {"Wide,Round,Tall", 2},  // one added in front
        {"Round,Wide", 0},       // Tall itself dropped
        {"Tall,Tall", 1},        // a repeated name keeps its place
        {"Round,TALL", 1},       // names compare as section names do
    };
    for (const auto& c : cases) {
        Headless::Reset();
        Faces();
        TForm1& f = Start();
        app->Run();
        // Written after the start, so the running form holds the old list while the file holds the
        // new one.
        TIniFile(SettingsFile).WriteString("Settings", "Names", c.names);
        f.Exit1->Click();
        TIniFile ini(SettingsFile);
        EXPECT_EQ(ini.ReadInteger("Settings", "Guy", -1), c.guy) << c.names;
        // Exit must leave the other program's list alone and write just its own keys.
        EXPECT_EQ(ini.ReadString("Settings", "Names", ""), c.names);
    }
}

// Nothing is written beforehand, so settings, picture and face description all fail, in that
// order. Each failure is reported and start-up carries on to its end instead of stopping at the
// first.
TEST_F(FaceWindowTest, NoSettingsFileReportsEachFailureAndEndsAfterStartUp) {
    TForm1& f = Start();
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{
                                  "Fatal Error|Missing or corrupt file 'glimsy.ini'\nPlease re-install the program",
                                  "Fatal Error|Missing image file.\n" + JoinPath(JoinPath(".", "faces"), "0.bmp") +
                                      "\nPlease re-install the program.",
                                  "Fatal Error|Can't load selected face.\nPlease re-install the program."}));
    EXPECT_TRUE(app->Terminated());
    // The failed start leaves a settings file behind, holding face 0 and the position used when
    // there is none to restore.
    EXPECT_EQ(ReadIni(), "[Settings]\r\nGuy=0\r\nX=824\r\nY=0\r\n");
    app->Run();  // shows the window and adds the icon, then the loop ends at once
    EXPECT_TRUE(Headless::TrayIconPresent());
    EXPECT_EQ(f.CurrentFace, 0);
}

// Started by its full path from another folder: the settings beside the program are used, unless
// the working folder has its own; with neither, the failure is the one of a start without any.
TEST_F(FaceWindowTest, StartedFromAnotherFolderTheProgramsOwnFolderIsTheWorkingFolder) {
    namespace fs = std::filesystem;
    // Opened in binary so that line endings are compared exactly; text mode could hide a rewritten
    // file on Windows.
    const auto Slurp = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const fs::path program = fs::path(folder.Path()) / "program", elsewhere = fs::path(folder.Path()) / "elsewhere";
    // The copies for the working folder are taken from the program's folder, so inWorkingFolder
    // needs besideProgram to be set as well.
    const struct {
        const char* where;
        bool besideProgram, inWorkingFolder;
    } cases[] = {{"beside the program", true, false}, {"in both", true, true}, {"in neither", false, false}};
    for (const auto& c : cases) {
        Headless::Reset();
        // The round before ended inside one of the folders about to be removed, and the relative
        // names used below count from the fixture's own folder.
        fs::current_path(folder.Path());
        fs::remove_all(program);
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
        if (c.besideProgram) {
            Faces();
            fs::create_directories(program);
            fs::rename("glimsy.ini", program / "glimsy.ini");
            fs::rename("faces", program / "faces");
        }
        if (c.inWorkingFolder) {
            fs::copy_file(program / "glimsy.ini", elsewhere / "glimsy.ini");
            fs::copy(program / "faces", elsewhere / "faces", fs::copy_options::recursive);
        }
        fs::current_path(elsewhere);
        // Both the working folder and the program's path have to be in place before Start, which
        // chooses between them.
        Headless::SetExeName(JoinPath(program.string(), "divo.exe"));
        TForm1& f = Start();
        app->Run();
        // Taken before the move below, so it is the position that was restored from the settings.
        const TRect shown = f.BoundsRect();
        f.SetBounds(-40, 900, f.Width(), f.Height());
        f.Exit1->Click();
        if (!c.besideProgram) {
            // The same three reports as a start without settings, and the working folder is left
            // as it was.
            EXPECT_EQ(MessageBoxes().size(), 3u) << c.where;
            EXPECT_EQ(MessageBoxes().front(),
                      "Fatal Error|Missing or corrupt file 'glimsy.ini'\nPlease re-install the program");
            EXPECT_EQ(fs::current_path(), elsewhere) << c.where;
            continue;
        }
        EXPECT_EQ(MessageBoxes(), std::vector<std::string>{}) << c.where;
        EXPECT_EQ(f.CurrentFace, 1) << c.where;
        EXPECT_EQ(shown, (TRect{300, 200, 360, 300})) << c.where;
        if (c.inWorkingFolder) {
            EXPECT_EQ(fs::current_path(), elsewhere) << c.where;
            // With settings in both places the working folder's are used: the program's copy stays
            // byte for byte the same while the new X goes to the other.
            EXPECT_EQ(Slurp(program / "glimsy.ini"), TwoFaces) << c.where;
            EXPECT_EQ(TIniFile((elsewhere / "glimsy.ini").string()).ReadInteger("Settings", "X", 0), -40);
        } else {
            // The two paths may spell the same folder differently, for instance through a symbolic
            // link, so both are resolved before they are compared.
            EXPECT_EQ(fs::weakly_canonical(fs::current_path()), fs::weakly_canonical(program)) << c.where;
            // Nothing was written where it was started.
            EXPECT_TRUE(fs::is_empty(elsewhere)) << c.where;
            EXPECT_EQ(TIniFile((program / "glimsy.ini").string()).ReadInteger("Settings", "X", 0), -40);
        }
    }
    // Steps out of the folders made here before the test ends.
    fs::current_path(folder.Path());
}

TEST_F(FaceWindowTest, AMissingPictureFromTheMenuSavesFaceZeroAndEndsAfterTheSwitch) {
    Faces();
    // Start-up shows face 1, so the missing picture 0 goes unnoticed until it is chosen from the
    // menu.
    std::filesystem::remove("faces/0.bmp");
    TForm1& f = Start();
    Headless::ClearLog();
    f.GuyClick(FaceItem(0));
    // The order matters: the report, the save and the request to end come first, then the switch
    // still finishes by setting the shape.
    EXPECT_EQ(Log(), (std::vector<std::string>{"MessageBox Fatal Error|Missing image file.\n" +
                                                   JoinPath(JoinPath(".", "faces"), "0.bmp") +
                                                   "\nPlease re-install the program.",
                                               "Write ./glimsy.ini", "Terminate", "SetShape"}));
    EXPECT_EQ(f.CurrentFace, 0);
    // 33 is Round's CenterX 40 less its Sep 7; Tall would give 30 - 8 = 22.
    EXPECT_EQ(f.FaceGeometry.LeftEyeX, 33);  // the new description was applied meanwhile
    EXPECT_EQ(TIniFile("./glimsy.ini").ReadInteger("Settings", "Guy", -1), 0);
}

// Unlike a missing picture, an unreadable one doesn't end the program: the switch is given up
// before anything of the old face has changed, and exit then saves the old number.
TEST_F(FaceWindowTest, AnInvalidPictureIsReportedAndTheFaceOnShowStays) {
    Faces();
    folder.Write("faces/0.bmp", std::string("GIF89a not a bitmap"));
    TForm1& f = Start();
    const TRect before = f.BoundsRect();
    Headless::ClearLog();
    f.GuyClick(FaceItem(0));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_NE(MessageBoxes()[0].find(JoinPath("faces", "0.bmp")), std::string::npos) << MessageBoxes()[0];
    EXPECT_EQ(f.CurrentFace, 1);
    EXPECT_TRUE(FaceItem(1)->Checked());
    EXPECT_FALSE(FaceItem(0)->Checked());
    EXPECT_EQ(f.BoundsRect(), before);
    EXPECT_FALSE(app->Terminated());
    f.Exit1->Click();
    EXPECT_EQ(TIniFile("./glimsy.ini").ReadInteger("Settings", "Guy", -1), 1);
}

TEST_F(FaceWindowTest, AnInvalidFirstPictureStillGivesTheMenu) {
    Faces();
    // Starts with the bitmap signature but has no valid header after it. This is the face selected
    // in the settings, so start-up has no earlier face to fall back on.
    folder.Write("faces/1.bmp", std::string("BMnonsense"));
    TForm1& f = Start();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    app->Run();
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(Headless::TrayIconPresent());
    // The menu must still be usable after the failure: choosing Round gives its width of 80.
    f.GuyClick(FaceItem(0));
    EXPECT_EQ(f.BoundsRect().Width(), 80);
}

// A bitmap header with no pixels after it: enough for the reader to act on the size it claims.
std::string BitmapHeader(std::int32_t Width, std::int32_t Height, std::uint16_t Bits, std::uint32_t Compression) {
    std::string h = "BM";
    // Writes the low byte first, as bitmap headers need: put(40, 4) gives 40, 0, 0, 0.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h += static_cast<char>(v >> (8 * i));
    };
    // Four bytes for each of 2^Bits colours: 8 bits give 1024 bytes, 24 bits have no palette.
    const std::uint32_t palette = Bits <= 8 ? 4u << Bits : 0;
    // File size, a reserved field, then the offset of the pixels. For 8 bits the offset is 14 + 40
    // + 1024 = 1078 and the size 1080, the two closing bytes included.
    put(14 + 40 + palette + 2, 4), put(0, 4), put(14 + 40 + palette, 4);
    put(40, 4), put(static_cast<std::uint32_t>(Width), 4), put(static_cast<std::uint32_t>(Height), 4);
    put(1, 2), put(Bits, 2), put(Compression, 4), put(2, 4), put(2835, 4), put(2835, 4), put(0, 4), put(0, 4);
    h += std::string(palette, '\0');
    // The length is given explicitly because the text begins with a zero byte; without it the
    // string would be empty.
    return h + std::string("\0\1", 2);  // RLE's end of the bitmap
}

TEST_F(FaceWindowTest, AHugeOrAbsurdFirstPictureIsRefusedByNameAndStartUpGoesOn) {
    // One case breaks the limit on a side, 1 << 20 rows against 8192. The other claims an ordinary
    // 80 x 60, so that the file's size alone is the reason for refusal.
    const struct {
        const char* kind;
        std::function<void()> make;  // faces/1.bmp
        const char* reason;
    } cases[] = {
        {"an RLE8 picture of 64 x 1048576", [this] { folder.Write("faces/1.bmp", BitmapHeader(64, 1 << 20, 8, 1)); },
         "at most 8192 on a side"},
        {"a file larger than any picture",
         [this] {
             folder.Write("faces/1.bmp", BitmapHeader(80, 60, 24, 0));
             // One byte above the limit, the smallest size that must be refused.
             std::filesystem::resize_file("faces/1.bmp", MaxPictureFileSize + 1);  // sparse
         },
         "bytes, more than the"},
    };
    for (const auto& c : cases) {
        Headless::Reset();
        Faces();
        c.make();
        TForm1& f = Start();
        ASSERT_EQ(MessageBoxes().size(), 1u) << c.kind;
        // The message must name the file as well as the reason, so the user knows which picture to
        // replace.
        EXPECT_NE(MessageBoxes()[0].find(JoinPath("faces", "1.bmp")), std::string::npos) << MessageBoxes()[0];
        EXPECT_NE(MessageBoxes()[0].find(c.reason), std::string::npos) << MessageBoxes()[0];
        // The rest of start-up ran: face 0 on show, every face in the menu, and the program goes on.
        EXPECT_EQ(f.CurrentFace, 0) << c.kind;
        EXPECT_EQ(f.BoundsRect().Width(), 80) << c.kind;
        EXPECT_EQ(f.Select1->Count(), 5) << c.kind;
        app->Run();
        EXPECT_FALSE(app->Terminated()) << c.kind;
    }
}

TEST_F(FaceWindowTest, RunningOutOfMemoryIsToldInWords) {
    Faces();
    Start();
    // Handed over directly, since a real shortage of memory can't be produced reliably in a test.
    app->ShowException(std::bad_alloc());
    EXPECT_EQ(MessageBoxes(), (std::vector<std::string>{"Blinkwood Divo|Not enough memory."}));
}

TEST_F(FaceWindowTest, AMissingSectionFromTheMenuKeepsTheGeometry) {
    Ini(TwoFaces + "");
    Picture(0, 80, 60);
    Picture(1, 60, 100);
    TForm1& f = Start();
    // The file is replaced while the program runs. Tall is already on show, yet choosing it again
    // reads its section anew, so the loss is noticed at that click.
    Ini("[Settings]\nNames=Round,Tall\n[Round]\nSep=7\n");  // Tall's section is gone
    const std::int32_t eye = f.FaceGeometry.LeftEyeX;
    f.GuyClick(FaceItem(1));
    // A failed load must not leave the geometry half replaced or set to defaults.
    EXPECT_EQ(f.FaceGeometry.LeftEyeX, eye);
    EXPECT_EQ(MessageBoxes().back(), "Fatal Error|Can't load selected face.\nPlease re-install the program.");
    EXPECT_TRUE(app->Terminated());
}

TEST_F(FaceWindowTest, SwitchingFacesResizesAndTogglesExpressions) {
    Faces();
    TForm1& f = Start();
    f.GuyClick(FaceItem(0));
    // The top left corner stays at 300,200 and only the size follows the picture: 300 + 80 and 200
    // + 60.
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 380, 260}));
    EXPECT_TRUE(FaceItem(0)->Checked());
    EXPECT_FALSE(FaceItem(1)->Checked());
    int shown = 0;
    for (TImage* i : {f.Mouth1, f.Mouth2, f.Mouth3}) shown += i->Visible();
    // Round uses expressions, which show exactly one of the three mouths at a time.
    EXPECT_EQ(shown, 1);
    f.GuyClick(FaceItem(1));
    // Tall's Expr=0 must also hide whatever the last expression left visible, or parts of Round's
    // face would stay on it.
    for (TImage* i : {f.Mouth1, f.Mouth2, f.Mouth3, f.Leye, f.Reye, f.Elbow1, f.Elbow2}) EXPECT_FALSE(i->Visible());
}

TEST_F(FaceWindowTest, OnlyTheLeftAndRightButtonsOnTheIconOpenTheMenu) {
    Faces();
    Start();
    app->Run();
    // The menu opens at the cursor, so these numbers come back in the log entry expected below.
    Headless::SetCursorPos(1000, 750);
    for (TMouseButton button : {TMouseButton::mbMiddle, TMouseButton::mbLeft, TMouseButton::mbRight}) {
        Headless::ClearLog();
        ASSERT_TRUE(Headless::ClickTrayIcon(button));
        // The middle button may leave the log empty, so that is checked before back() is called.
        const bool opened = !Log().empty() && Log().back() == "Popup 1000,750";
        EXPECT_EQ(opened, button != TMouseButton::mbMiddle) << static_cast<int>(button);
    }
}

TEST_F(FaceWindowTest, AMenuOpenedFromTheIconCannotOpenTwice) {
    Faces();
    Start();
    app->Run();
    int opened = 0;
    // The function runs while the menu is open, so the click inside it arrives in the middle of
    // the first opening. A second opening would call it again and raise the count above 1.
    // Returning nullptr means nothing was chosen.
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) -> TMenuItem* {
        ++opened;
        Headless::ClickTrayIcon(TMouseButton::mbLeft);  // the shell reports another click meanwhile
        return nullptr;
    });
    Headless::ClickTrayIcon(TMouseButton::mbRight);
    EXPECT_EQ(opened, 1);
}

TEST_F(FaceWindowTest, ARightClickOnTheFaceOpensTheMenuAtTheClick) {
    Faces();
    TForm1& f = Start();
    app->Run();
    TMenuItem* chosen = nullptr;
    Headless::SetPopupChoice([&](TPopupMenu& menu, TPoint) {
        // Item 2 is Move in the order that the MenuItems test fixes.
        chosen = menu.Items()->Items(2);
        return chosen;
    });
    ASSERT_TRUE(Headless::Press(f, TMouseButton::mbRight, 10, 10));
    // The click at 10,10 within a window at 300,200 is 310,210 on the screen. The log still holds
    // the entries of start-up, so the entry is searched for.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Popup 310,210"), Log().end());
    EXPECT_EQ(chosen, f.Move1);
    // Shows that the chosen item was really carried out and not just returned.
    EXPECT_TRUE(f.MoveTimer->Enabled());
}

TEST_F(FaceWindowTest, TheMenuKeyOpensTheMenuAtTheCursor) {
    Faces();
    TForm1& f = Start();
    app->Run();
    Headless::SetCursorPos(700, 20);
    Headless::ClearLog();
    // Shift+F10 or the menu key: no point comes with it.
    Headless::ContextMenuKey(f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Popup 700,20"}));
}

TEST_F(FaceWindowTest, RestingOnTheFaceShowsTheHint) {
    Faces();
    TForm1& f = Start();
    app->Run();
    Headless::MoveMouse(f, 10, 10);
    EXPECT_EQ(Headless::ShownHint(f), "Right click for menu");
}

// Pins the order as well as the captions; other tests pick items by index.
TEST_F(FaceWindowTest, MenuItems) {
    TForm1& f = Bare();
    std::vector<std::string> captions;
    for (int i = 0; i < f.PopupMenu1->Items()->Count(); ++i)
        captions.push_back(f.PopupMenu1->Items()->Items(i)->Caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"&Select", "Si&ze", "&Move", "Auto&load on Windows startup", "O&pacity",
                                        "Let cli&cks through", "Hi&de the face", "Stay &over full-screen programs", "-",
                                        "&Help", "&About...", "E&xit"}));
    EXPECT_EQ(f.PopupMenu, f.PopupMenu1);
}

TEST_F(FaceWindowTest, MoveModeFollowsTheCursorByTheMiddleOfTheFace) {
    // An odd size is tried as well: half of 201 x 151 rounds down to the same 100,75 as half of
    // 200 x 150.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{200, 150}, {201, 151}}) {
        Headless::Reset();
        Ini("[Settings]\nGuy=0\nNames=F\n[F]\nSep=7\n");
        Picture(0, w, h);
        TForm1& f = Start();
        app->Run();
        f.Move1Click(nullptr);
        EXPECT_EQ(f.GrabOffset, (TPoint{100, 75}));
        Headless::SetCursorPos(500, 400);
        Headless::AdvanceTime(50);
        // The cursor less the grab offset: 500 - 100 = 400 across and 400 - 75 = 325 down. Off the
        // screen the same sum holds without a limit: -300 - 100 = -400.
        EXPECT_EQ(f.Left(), 400);
        EXPECT_EQ(f.Top(), 325);
        Headless::SetCursorPos(-300, 2000);  // beyond the screen's edges
        Headless::AdvanceTime(50);
        EXPECT_EQ(f.Left(), -400);
        EXPECT_EQ(f.Top(), 1925);
        // Ends move mode before the next round starts another form.
        f.MoveTimer->SetEnabled(false);
    }
}

// A locked workstation hides the cursor: move mode waits where it is, without an error box on
// each of its ticks, and follows again once the cursor is back.
TEST_F(FaceWindowTest, MoveModeWaitsSilentlyWhileTheCursorCannotBeRead) {
    Ini("[Settings]\nGuy=0\nX=300\nY=200\nNames=F\n[F]\nSep=7\n");
    Picture(0, 200, 150);
    TForm1& f = Start();
    app->Run();
    f.Move1Click(nullptr);
    Headless::SetCursorAvailable(false);
    Headless::ClearLog();
    // Long enough for many ticks, any of which could have raised a message box.
    Headless::AdvanceTime(1000);
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ((TPoint{f.Left(), f.Top()}), (TPoint{300, 200}));
    EXPECT_TRUE(f.MoveTimer->Enabled());
    Headless::SetCursorAvailable(true);
    Headless::SetCursorPos(500, 400);
    Headless::AdvanceTime(50);
    EXPECT_EQ((TPoint{f.Left(), f.Top()}), (TPoint{400, 325}));
}

TEST_F(FaceWindowTest, APressOnTheFaceEndsMoveModeButOneOutsideItsOutlineDoesNot) {
    // A triangle whose long side runs from 100,0 to 0,100. The point 90,90 lies beyond it, inside
    // the window's box but outside its region, while 10,10 is on the face.
    Ini("[Settings]\nGuy=0\nNames=F\n[F]\nNumPoints=3\nPointList=0,0,100,0,0,100\n");
    Picture(0, 100, 100);
    TForm1& f = Start();
    app->Run();
    f.Move1Click(nullptr);
    EXPECT_FALSE(Headless::Press(f, TMouseButton::mbLeft, 90, 90));
    EXPECT_TRUE(f.MoveTimer->Enabled());
    // Ends move mode with the middle button, so it need not be the left one.
    EXPECT_TRUE(Headless::Press(f, TMouseButton::mbMiddle, 10, 10));
    EXPECT_FALSE(f.MoveTimer->Enabled());
}

// Starts a window with one face on a 100 x 100 picture and hands back the region the window was
// given.
class RegionTest : public DivoTest {
protected:
    const TPixelMask& Region(const std::string& numRegs, const std::string& numPoints, const std::string& points) {
        Ini("[Settings]\nGuy=0\nNames=F\n[F]\nNumRegs=" + numRegs + "\nNumPoints=" + numPoints +
            "\nPointList=" + points + "\n");
        Picture(0, 100, 100);
        TForm1& f = Start();
        const TPixelMask* mask = Headless::WindowRegion(f.Handle());
        EXPECT_NE(mask, nullptr);
        // Static because a reference is returned: when there is no region the caller still gets a
        // valid, empty mask, and the failed check above tells why.
        static TPixelMask empty;
        return mask ? *mask : empty;
    }
};

TEST_F(RegionTest, OnePolygon) {
    const TPixelMask& m = Region("1", "4", "10,10,90,10,90,90,10,90");
    // Right and bottom edges are not part of the region: 10 to 90 covers the pixels 10 to 89, 80
    // each way.
    EXPECT_EQ(m.Count(), 80u * 80u);
    EXPECT_TRUE(m.Contains(10, 10));
    EXPECT_TRUE(m.Contains(89, 89));
    EXPECT_FALSE(m.Contains(90, 50));
}

// Two polygons are combined so that a pixel in both is out. That is how the description makes a
// hole: 10000 - 400 = 9600 pixels remain.
TEST_F(RegionTest, APolygonInsideCutsAHole) {
    const TPixelMask& m = Region("2", "4,4", "0,0,100,0,100,100,0,100,40,40,60,40,60,60,40,60");
    EXPECT_FALSE(m.Contains(50, 50));
    EXPECT_TRUE(m.Contains(20, 50));
    EXPECT_EQ(m.Count(), 100u * 100u - 20u * 20u);
}

TEST_F(RegionTest, APolygonApartAddsAPiece) {
    const TPixelMask& m = Region("2", "4,4", "0,0,30,0,30,30,0,30,60,60,90,60,90,90,60,90");
    EXPECT_TRUE(m.Contains(15, 15));
    EXPECT_TRUE(m.Contains(75, 75));
    EXPECT_FALSE(m.Contains(45, 45));
    EXPECT_EQ(m.Count(), 2u * 30u * 30u);
}

TEST_F(RegionTest, OverlapIsCutAway) {
    const TPixelMask& m = Region("2", "4,4", "0,0,60,0,60,60,0,60,40,40,100,40,100,100,40,100");
    EXPECT_FALSE(m.Contains(50, 50));
    EXPECT_TRUE(m.Contains(20, 20));
    EXPECT_TRUE(m.Contains(80, 80));
    // The squares share 40 to 59 each way, 20 x 20 pixels that are lost from both: 2 x (3600 -
    // 400) = 6400.
    EXPECT_EQ(m.Count(), 2u * (60u * 60u - 20u * 20u));
}

// A line crossing itself within one polygon does not cut: the middle, which the stroke goes round
// twice, stays visible. Overlap is cut away between polygons only, so the two rules must be kept
// apart.
TEST_F(RegionTest, AStarInOneStrokeKeepsItsInnerPentagon) {
    const TPixelMask& m = Region("1", "5", "50,0,79,90,2,35,98,35,21,90");
    EXPECT_TRUE(m.Contains(50, 50));   // the pentagon in the middle
    EXPECT_TRUE(m.Contains(50, 10));   // a point
    EXPECT_FALSE(m.Contains(50, 85));  // between the two lower points
}

TEST_F(RegionTest, NoOutlineShowsTheWholePicture) {
    // A polygon of no points gives no outline, and the window is not cut at all.
    const TPixelMask& m = Region("1", "0", "0,0");
    EXPECT_EQ(m.Count(), 100u * 100u);
}

TEST_F(RegionTest, ZeroPolygonsStillUseTheFirst) {
    // The same points as in OnePolygon, where they leave 6400 pixels; here the count of polygons
    // decides and the points have no effect.
    const TPixelMask& m = Region("0", "4", "10,10,90,10,90,90,10,90");
    EXPECT_EQ(m.Count(), 100u * 100u);  // polygon 0 was never read: nothing held yet
}

// The checker and the Select menu's previews judge a face by the outline its window shows.
TEST_F(RegionTest, TheWindowTheCheckerAndThePreviewsShowTheSameFaceWithAHole) {
    constexpr std::uint32_t Skin = 0xFFE99A, Beside = 0x3366CC;
    // The test's own idea of the face, independent of any polygon code: a box with a hole, with
    // the right and bottom edges left out as in a region.
    const auto ring = [](std::int32_t x, std::int32_t y) {
        return x >= 10 && x < 90 && y >= 10 && y < 70 && !(x >= 30 && x < 60 && y >= 30 && y < 50);
    };
    TBitmap picture;
    picture.Width = 100;
    picture.Height = 80;
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x) picture.Pixels.push_back(ring(x, y) ? Skin : Beside);
    folder.Write("faces/0.bmp", EncodeBmp24(picture));
    Ini("[Settings]\nGuy=0\nNames=Ring\n[Ring]\nNumRegs=2\nNumPoints=4,4\n"
        "PointList=10,10,90,10,90,70,10,70,30,30,60,30,60,50,30,50\nSep=10\nCenterX=50\nCenterY=20\n");
    TForm1& f = Start();
    const TPixelMask* window = Headless::WindowRegion(f.Handle());
    ASSERT_NE(window, nullptr);
    // Asked for at the picture's own height, so that nothing is scaled and pixels can be compared
    // one to one.
    const TBitmap preview = FacePreview(picture, f.FaceGeometry, picture.Height);
    ASSERT_EQ(preview.Width, picture.Width);
    int wrong = 0;
    for (std::int32_t y = 0; y < picture.Height; ++y)
        for (std::int32_t x = 0; x < picture.Width; ++x) {
            const bool face = ring(x, y);
            // A face pixel must be fully opaque in the preview; a partly transparent one counts as
            // wrong.
            if (window->Contains(x, y) != face || (preview.Alpha[std::size_t(y * picture.Width + x)] == 255) != face)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels where the window or the preview is not the face";
    const std::vector<TFaceReport> reports = CheckFaces(folder.Path());
    ASSERT_EQ(reports.size(), 1u);
    // Exactly zero is expected, since the picture was painted along the very edges the outline
    // describes.
    EXPECT_EQ(reports[0].OutlineDisagreement, 0.0);
}

TEST_F(RegionTest, AShapeTheSystemRefusesIsReportedAndTheWindowKeepsTheOneItHad) {
    // Cut leaves 80 x 80 pixels and Plain has no outline, so a kept shape can be told from a new
    // one by its count.
    Ini("[Settings]\nGuy=0\nNames=Cut,Plain\n[Cut]\nNumPoints=4\nPointList=10,10,90,10,90,90,10,90\n"
        "[Plain]\nNumRegs=0\n");
    Picture(0, 100, 100);
    Picture(1, 100, 100);
    TForm1& f = Start();
    // Set after Start, so that the first face gets its shape and there is one to keep.
    Headless::RefuseShapes(true);
    f.GuyClick(f.Select1->Items(1));
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_TRUE(MessageBoxes()[0].ends_with("|Internal Error\nCan't create complex region")) << MessageBoxes()[0];
    // The switch itself goes through: the new face is on show inside the old face's shape.
    EXPECT_EQ(f.CurrentFace, 1);
    EXPECT_EQ(Headless::WindowRegion(f.Handle())->Count(), 80u * 80u);
}

TEST_F(RegionTest, AnOutlineTheSystemCantHoldFallsBackToTheFacesBox) {
    Ini("[Settings]\nGuy=0\nNames=Spiky\n[Spiky]\nNumRegs=2\nNumPoints=4,3\n"
        "PointList=10,20,90,20,90,70,10,70,30,5,500,30,30,60\n");
    Picture(0, 100, 100);
    // Set before Start, so the very first shape is refused and there is no earlier one to keep.
    Headless::RefuseShapesOver(6);
    TForm1& f = Start();
    ASSERT_EQ(MessageBoxes().size(), 1u);
    EXPECT_TRUE(MessageBoxes()[0].ends_with("|Internal Error\nCan't create complex region")) << MessageBoxes()[0];
    // From 10,5 to the window's right edge, down to 70: every point's box, within the window.
    const TPixelMask* shown = Headless::WindowRegion(f.Handle());
    ASSERT_NE(shown, nullptr);
    // The points reach from 10 to 500 across and from 5 to 70 down. Cut at the window's width of
    // 100 that is 90 x 65 = 5850 pixels.
    EXPECT_EQ(shown->Count(), 90u * 65u);
    EXPECT_TRUE(shown->Contains(10, 5));
    EXPECT_TRUE(shown->Contains(99, 69));
    EXPECT_FALSE(shown->Contains(9, 5));
    EXPECT_FALSE(shown->Contains(10, 4));
    EXPECT_FALSE(app->Terminated());
}

// Face keys at the ends of 32 bits: each control's far edges are its near ones plus its size,
// saturated, and nothing overflows through start-up, a tick, painting, a press and a hint.
TEST_F(FaceWindowTest, ControlBoundsSaturateForFaceKeysAtTheEndsOf32Bits) {
    // The sum is formed in 64 bits and then limited, so the test can't overflow itself: a near
    // edge of 1 and a size of 2147483647 give 2147483647.
    const auto sat = [](std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); };
    // PupW and PupH hold the size expected after start-up: a missing key gives 3, and extreme or
    // negative sizes are kept as written. Just the far edges are limited.
    const struct {
        const char* Face;
        std::int32_t PupW, PupH;
    } cases[] = {
        {"CenterX=40\nCenterY=20\nPupW=2147483647\nPupH=1\nExpr=0", INT32_MAX, 1},
        {"CenterX=2147483647\nCenterY=2147483647\nPupW=2147483647\nPupH=2147483647", INT32_MAX, INT32_MAX},
        {"CenterX=2147483600\nCenterY=2147483600\nSep=0", 3, 3},
        {"CenterX=-2147483648\nCenterY=-2147483648\nPupW=-2147483648\nPupH=-2147483648", INT32_MIN, INT32_MIN},
        {"CenterX=-2147483648\nCenterY=2147483647\nSep=2147483647\nPupH=2147483647", 3, INT32_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Face);
        Headless::Reset();
        Ini(std::string("[Settings]\nGuy=0\nX=300\nY=200\nNames=F\n[F]\n") + c.Face + "\n");
        Picture(0, 80, 60);
        Headless::SetCursorPos(330, 260);
        TForm1& f = Start();
        app->Run();
        Headless::AdvanceTime(20);
        // Column 79 is the last one of the 80 wide picture, so the point is still in the picture
        // across, whatever row the pupil is on.
        Headless::Press(f, TMouseButton::mbLeft, 79, f.Pupil1->Top());
        Headless::MoveMouse(f, 79, f.Pupil1->Top());
        ASSERT_FALSE(app->Terminated());
        EXPECT_EQ(f.Pupil1->Width(), c.PupW);
        EXPECT_EQ(f.Pupil2->Height(), c.PupH);
        for (const TControl* k : f.Controls()) {
            // Limited to graphic controls; others are not held to this rule here.
            if (!k->IsGraphic()) continue;
            const TRect b = k->BoundsRect();
            EXPECT_EQ(b.Right, sat(std::int64_t(b.Left) + k->Width())) << k->Name;
            EXPECT_EQ(b.Bottom, sat(std::int64_t(b.Top) + k->Height())) << k->Name;
        }
    }
}

TEST_F(FaceWindowTest, APupilAsWideAsTheNumbersAllowReachesThePicturesEdge) {
    Ini("[Settings]\nGuy=0\nX=300\nY=200\nNames=F\n[F]\nCenterX=40\nCenterY=20\nPupW=2147483647\nPupH=1\nExpr=0\n");
    Picture(0, 80, 60);
    Headless::SetCursorPos(330, 260);
    TForm1& f = Start();
    app->Run();
    Headless::AdvanceTime(20);
    for (const TShape* pupil : {f.Pupil1, f.Pupil2}) {
        SCOPED_TRACE(pupil->Name);
        // The pupil starts right of zero, so its near edge plus its width would pass the end of 32
        // bits; a wrapped, negative edge would make it vanish.
        EXPECT_EQ(pupil->BoundsRect().Right, INT32_MAX);
        // One row high: its ellipse is that row, from the pupil's left edge on.
        for (std::int32_t x = pupil->Left(); x < 80; ++x) EXPECT_EQ(f.Surface().Pixel(x, pupil->Top()), clBlack) << x;
        // The row below must still show the picture, so the huge width has not spilled over into
        // the height.
        EXPECT_EQ(f.Surface().Pixel(79, pupil->Top() + 1), f.Face->Picture.Bitmap().Pixel(79, pupil->Top() + 1));
    }
}

TEST_F(FaceWindowTest, AFaceWithoutPolygonsShowsItsWholePictureAfterAnOutlinedOne) {
    // A negative count is treated like zero. Plain has a valid triangle all the same, which must
    // not be used.
    for (const char* numRegs : {"0", "-5"}) {
        SCOPED_TRACE(std::string("NumRegs=") + numRegs);
        Headless::Reset();
        Ini(std::string("[Settings]\nGuy=0\nNames=Cut,Plain\n[Cut]\nNumPoints=4\nPointList=10,10,90,10,90,90,10,90\n") +
            "[Plain]\nNumRegs=" + numRegs + "\nNumPoints=3\nPointList=0,0,50,0,0,50\n");
        Picture(0, 100, 100);
        Picture(1, 120, 90);
        TForm1& f = Start();
        // Makes sure that an outline was in force before the switch; otherwise the whole picture
        // below would prove nothing.
        ASSERT_EQ(Headless::WindowRegion(f.Handle())->Count(), 80u * 80u);
        f.GuyClick(FaceItem(1));
        const TPixelMask* region = Headless::WindowRegion(f.Handle());
        ASSERT_NE(region, nullptr);
        // All 120 x 90 = 10800 pixels of the new picture: neither the old outline nor the old
        // picture's size may remain.
        EXPECT_EQ(region->Count(), 120u * 90u);
        EXPECT_TRUE(region->Contains(119, 89));
    }
}

}  // namespace
