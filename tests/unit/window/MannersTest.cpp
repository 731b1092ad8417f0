// The face keeps out of the user's way: it drags, runs once, is never lost and saves at log-off.
#include "platform/SingleInstance.h"
#include "tests/unit/Fixture.h"

namespace {

// Guy=1 picks Wide, so a face started from this text is a 200 x 60 window at 300,200; the expected
// positions in the drag tests build on that. Two tests keep the part from "Names=" on and put
// their own Guy, X and Y before it, so those keys have to stay ahead of Names.
const std::string ThreeFaces =
    "[Settings]\r\nGuy=1\r\nX=300\r\nY=200\r\nNames=Round,Wide,Tall\r\n"
    "[Round]\r\nNumPoints=4\r\nPointList=0,0,80,0,80,60,0,60\r\nSep=7\r\nCenterX=40\r\nCenterY=20\r\n"
    "[Wide]\r\nNumPoints=4\r\nPointList=0,0,200,0,200,60,0,60\r\nSep=7\r\nCenterX=100\r\nCenterY=20\r\n"
    "[Tall]\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY=30\r\n";

class MannersTest : public DivoTest {
protected:
    void Faces(const std::string& settings = ThreeFaces) const {
        Ini(settings);
        Picture(0, 80, 60);
        Picture(1, 200, 60);
        Picture(2, 60, 100);
    }
    // Start alone leaves the face unshown; Run brings it up, and the tests that drag it or end the
    // session need it there.
    TForm1& Running() {
        Faces();
        TForm1& f = Start();
        app->Run();
        return f;
    }
};

TEST_F(MannersTest, ALeftDragMovesTheFaceByTheCursorsTravelOnceItPassesTheDragDistance) {
    const struct {
        std::vector<TPoint> moves;  // screen points, from a press at 310,210 (face point 10,10)
        TPoint at;
    } cases[] = {
        {{{314, 214}}, {300, 200}},                  // within the system's 4 pixels: a click
        {{{315, 210}}, {305, 200}},                  // one past it: a drag
        {{{312, 210}, {400, 500}}, {390, 490}},      // the pressed point stays under the cursor
        {{{-2000, -2000}, {800, 300}}, {790, 290}},  // lost on the way is no matter: only the end counts
    };
    for (const auto& c : cases) {
        Headless::Reset();
        TForm1& f = Running();
        // The travel counts from the press, not from the point where the drag began. In the third
        // case 312,210 is still a click, then 400,500 is 90,290 away from 310,210, so the face
        // goes from 300,200 to 390,490.
        Headless::Drag(f, {10, 10}, c.moves);
        EXPECT_EQ((TPoint{f.Left(), f.Top()}), c.at) << c.moves.back().x;
        EXPECT_FALSE(f.MoveTimer->Enabled());
    }
}

TEST_F(MannersTest, ADragEndingOffScreenPutsTheFaceBackOnIt) {
    TForm1& f = Running();
    Headless::Drag(f, {10, 10}, {{400, 400}, {1200, 900}});
    // The cursor's travel of 890,690 would put the face at 1190,890, beyond the 1024 x 768 screen.
    // It is pulled back just far enough to be whole: 1024 - 200 = 824 and 768 - 60 = 708.
    EXPECT_EQ(f.BoundsRect(), (TRect{824, 708, 1024, 768}));
}

TEST_F(MannersTest, EscapeInMoveModePutsTheFaceBack) {
    TForm1& f = Running();
    f.Move1Click(nullptr);
    Headless::SetCursorPos(700, 500);
    // In move mode the face follows the cursor on a timer, so time has to pass before it moves.
    Headless::AdvanceTime(50);
    // Without this, a face that had not moved at all would pass the check for its return to
    // 300,200.
    ASSERT_NE(f.Left(), 300);
    Headless::KeyDown(f, vkEscape);
    EXPECT_FALSE(f.MoveTimer->Enabled());
    EXPECT_EQ((TPoint{f.Left(), f.Top()}), (TPoint{300, 200}));
    // Move mode took the keyboard; its end gives it back.
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Activate Form1"), Log().end());
    EXPECT_EQ(Log().back(), "Foreground to the user's window");
}

TEST_F(MannersTest, ASecondStartShowsTheFirstOnesMenuAtTheCursor) {
    TForm1& f = Running();
    TSingleInstance first(SessionLockName, FaceWindowClass);
    ASSERT_TRUE(first.First());
    // The first one has to be answering before the second asks, or the request below finds nobody.
    f.AnswerLaterStarts(first);
    Headless::SetCursorPos(640, 480);
    Headless::ClearLog();
    // What a second start does before it creates anything.
    const TSingleInstance second(SessionLockName, FaceWindowClass);
    EXPECT_FALSE(second.First());
    EXPECT_TRUE(second.AskFirstToShowMenu());
    EXPECT_EQ(Log().back(), "Popup 640,480");
    EXPECT_EQ(f.WindowClassName, FaceWindowClass);
}

TEST_F(MannersTest, TheLockGoesWithItsHolder) {
    { const TSingleInstance first(SessionLockName, FaceWindowClass); }
    // The braces above have ended the first holder's life, so the lock is free to take. This one
    // lives to the end of the test, which makes the next one a second start with a first one that
    // does not answer.
    const TSingleInstance again(SessionLockName, FaceWindowClass);
    EXPECT_TRUE(again.First());
    // With no first one to answer, the request reaches nobody.
    const TSingleInstance second(SessionLockName, FaceWindowClass);
    EXPECT_FALSE(second.AskFirstToShowMenu());
}

TEST_F(MannersTest, TheEndOfTheSessionSavesSilentlyAndTheSameBytesEachTime) {
    TForm1& f = Running();
    // A face partly off the screen is saved where it is: the -40 has to reach the file as it
    // stands.
    f.SetBounds(-40, 500, f.Width(), f.Height());
    Headless::EndSession(f, true);
    const std::string saved = ReadIni();
    EXPECT_NE(saved.find("X=-40\r\nY=500"), std::string::npos) << saved;
    EXPECT_FALSE(Headless::TrayIconPresent());
    Headless::EndSession(f, true);
    EXPECT_EQ(ReadIni(), saved);
    // A failing save says nothing: no box may stall the log-off.
    Headless::ClearLog();
    // The failure is set after two good saves, so the empty list of message boxes below can be put
    // down to this one failing save.
    Headless::FailNextReplace("No space left on device");
    Headless::EndSession(f, true);
    EXPECT_TRUE(MessageBoxes().empty());
    // A cancelled log-off saves nothing.
    Headless::ClearLog();
    Headless::EndSession(f, false);
    EXPECT_TRUE(Log().empty());
}

TEST_F(MannersTest, AFaceSavedFarOffScreenStartsWholeOnIt) {
    Faces("[Settings]\r\nGuy=0\r\nX=-3000\r\nY=-2000\r\n" + ThreeFaces.substr(ThreeFaces.find("Names=")));
    TForm1& f = Start();
    // The nearest place to -3000,-2000 that shows the 80 x 60 face whole is the top left corner.
    // It holds straight after Start, before Run shows the window.
    EXPECT_EQ(f.BoundsRect(), (TRect{0, 0, 80, 60}));
}

TEST_F(MannersTest, AWiderFaceNearTheRightEdgeMovesLeftAndAMonitorUnpluggedBringsItBack) {
    Faces("[Settings]\r\nGuy=0\r\nX=930\r\nY=100\r\n" + ThreeFaces.substr(ThreeFaces.find("Names=")));
    TForm1& f = Start();
    app->Run();
    ASSERT_EQ(f.Left(), 930);
    f.Select1->Items(1)->Click();
    // Round, 80 wide, fits at 930 since it ends at 1010. Wide would end at 1130, so its left edge
    // goes back to 1024 - 200 = 824 while the top stays at 100.
    EXPECT_EQ(f.BoundsRect(), (TRect{824, 100, 1024, 160}));

    Headless::SetWorkAreas({{0, 0, 1024, 768}, {1024, 0, 2048, 768}});
    f.SetBounds(1500, 300, f.Width(), f.Height());
    Headless::SetWorkAreas({{0, 0, 1024, 768}});
    Headless::DisplayChange(f);
    // At 1500 the face stood on the second monitor. With that gone, the nearest whole place on the
    // first is again 824, and the top of 300 needs no change.
    EXPECT_EQ(f.BoundsRect(), (TRect{824, 300, 1024, 360}));
}

TEST_F(MannersTest, ABrokenFirstPictureFallsBackToAFaceThatLoads) {
    const struct {
        std::vector<int> broken;
        int shown;  // -1: none loads
    } cases[] = {{{1}, 0}, {{1, 0}, 2}, {{0, 1, 2}, -1}};
    for (const auto& c : cases) {
        Headless::Reset();
        Faces();
        // Faces() has just written good pictures, so the broken ones must be written after it and
        // before Start loads them.
        for (int n : c.broken) folder.Write("faces/" + std::to_string(n) + ".bmp", std::string("BM broken"));
        TForm1& f = Start();
        app->Run();
        const std::vector<std::string> boxes = MessageBoxes();
        EXPECT_GE(boxes.size(), 1u);
        if (c.shown >= 0) {
            EXPECT_EQ(f.CurrentFace, c.shown);
            EXPECT_TRUE(f.Select1->Items(c.shown)->Checked());
            EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
            EXPECT_GT(f.Width(), 1);
        } else {
            EXPECT_FALSE(Headless::WindowVisible(f.Handle()));  // the tray icon and menu alone
            EXPECT_TRUE(Headless::TrayIconPresent());
        }
        f.Exit1->Click();
        if (c.shown >= 0) {
            // The number saved is that of the face shown, not of the broken one the settings asked
            // for: with picture 1 broken, Guy=1 becomes Guy=0.
            EXPECT_NE(ReadIni().find("Guy=" + std::to_string(c.shown)), std::string::npos);
        }
    }
}

}  // namespace
