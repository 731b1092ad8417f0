/*
 * These tests drive the real form through the headless platform and check when the face gives way
 * to a window covering its monitor and when it comes back. Each writes the settings and the
 * picture before Run starts the program, then changes the window in front. The form learns of a
 * change in one of two ways: from the notice InFront sends, or from AsideTimer, which looks once a
 * second while the face stands aside. A test of the second way therefore changes the headless
 * state without InFront and moves the clock.
 */
#include "tests/unit/Fixture.h"

namespace {

// With the 60 x 40 picture the face covers 300 to 360 across and 200 to 240 down, well inside
// FullScreen. There is no StayOver entry, so the start must take it as off. ReadIni is compared
// with this very string, so the order of the entries matters.
const std::string OneFace =
    "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=F\r\n[F]\r\nSep=8\r\nCenterX=30\r\nCenterY=30\r\nExpr=1\r\n";
// The bounds are edges, not sizes, and meet the 1024 x 768 monitor exactly, so one pixel less on a
// side is enough to make it an ordinary window.
const TForegroundWindow FullScreen{{0, 0, 1024, 768}, TWindowKind::wkOther};
const TForegroundWindow Editor{{100, 100, 700, 500}, TWindowKind::wkOther};

class StepAsideTest : public DivoTest {
protected:
    // The 40 ms let the timers due right after the start fire, so that a test begins with the face
    // settled.
    TForm1& Run() {
        TForm1& f = Start();
        app->Run();
        Headless::AdvanceTime(40);
        return f;
    }
    // Setting the window alone tells the form nothing; the second call delivers the notice. Tests
    // of the once-a-second look leave that call out.
    static void InFront(const std::optional<TForegroundWindow>& window) {
        Headless::SetForeground(window);
        Headless::ForegroundChanged();
    }
    // Shown, with the cursor read and the face's clock running; or none of it.
    static void ExpectShown(TForm1& f, bool shown, const std::string& when) {
        // The three go together: a window hidden with its clock still armed, or with an old cursor
        // position kept, fails here as well.
        EXPECT_EQ(Headless::WindowVisible(f.Handle()), shown) << when;
        EXPECT_EQ(f.FaceClock->Armed(), shown) << when;
        EXPECT_EQ(Mouse->LastCursorPos().has_value(), shown) << when;
    }
};

TEST_F(StepAsideTest, AFullScreenWindowInFrontPutsTheFaceAwayUntilAnotherComes) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Run();
    EXPECT_FALSE(f.StayOver1->Checked());
    InFront(Editor);
    ExpectShown(f, true, "an editor in front");

    InFront(FullScreen);
    ExpectShown(f, false, "a full-screen window in front");
    EXPECT_EQ(f.Hide1->Caption, "Hi&de the face");  // the user's hide is another matter
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo: click for menu");
    // Standing aside is a passing state, so not a byte of the settings may change.
    EXPECT_EQ(ReadIni(), OneFace);
    // The cursor moves and five looks go by with the same window in front. Neither may wake the
    // face or have the cursor read.
    Headless::SetCursorPos(900, 100);
    Headless::AdvanceTime(5000);
    ExpectShown(f, false, "seconds later");

    // Moved off a pixel, it says so: the face is back at once, the pupils on the cursor.
    InFront(TForegroundWindow{{0, 0, 1024, 767}, TWindowKind::wkOther});
    ExpectShown(f, true, "a pixel short");
    // The cursor went to this place while the face was away and no position was held, so the value
    // can only come from a reading made on the return.
    EXPECT_EQ(Mouse->LastCursorPos(), (std::optional<TPoint>{TPoint{900, 100}}));
    // The face must be away first, or the next step would prove nothing. The desktop then has the
    // same bounds as FullScreen and differs in its kind alone.
    InFront(FullScreen);
    InFront(TForegroundWindow{FullScreen.Bounds, TWindowKind::wkDesktop});
    ExpectShown(f, true, "the desktop in front");
}

TEST_F(StepAsideTest, AProgramThatEndsWithoutAWordIsMissedWithinASecond) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Run();
    InFront(FullScreen);
    ASSERT_FALSE(Headless::WindowVisible(f.Handle()));
    // No notice follows, so only AsideTimer can find out.
    Headless::SetForeground(std::nullopt);
    // The timer began when the face stepped aside: at 999 ms the look has not come yet, and the
    // next millisecond brings it.
    Headless::AdvanceTime(999);
    EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
    Headless::AdvanceTime(1);
    ExpectShown(f, true, "a second after it went");
    // Shown, nothing looks once a second any more.
    EXPECT_FALSE(f.AsideTimer->Enabled());
}

TEST_F(StepAsideTest, TheShellsFullScreenStatesCountAsOneWindowCoveringTheMonitor) {
    for (const TShellState state : {TShellState::Busy, TShellState::FullScreenGame, TShellState::Presentation}) {
        // Each state starts from a fresh platform, so that nothing of the round before decides the
        // result.
        Headless::Reset();
        Ini(OneFace);
        Picture(0, 60, 40);
        TForm1& f = Run();
        Headless::SetShellState(state);
        // The editor covers too little to count, so the shell's state alone puts the face away.
        // The notice is needed because nothing looks once a second while the face is shown.
        InFront(Editor);
        EXPECT_FALSE(Headless::WindowVisible(f.Handle())) << static_cast<int>(state);
        // Going back to normal sends no notice; the look within the next 1000 ms finds it.
        Headless::SetShellState(TShellState::Normal);
        Headless::AdvanceTime(1000);
        EXPECT_TRUE(Headless::WindowVisible(f.Handle())) << static_cast<int>(state);
    }
}

// The window covers the face's own monitor, the right-hand one, as that is, also after the
// monitors change under it.
TEST_F(StepAsideTest, OnlyTheFacesOwnMonitorCountsAlsoAfterTheDisplaysChange) {
    // X=1300 puts the face at 1300 to 1360, on the right-hand monitor, which runs from 1024 to
    // 2048.
    Ini("[Settings]\r\nGuy=0\r\nX=1300\r\nY=200\r\nNames=F\r\n[F]\r\nSep=8\r\nCenterX=30\r\nCenterY=30\r\nExpr=1\r\n");
    Picture(0, 60, 40);
    Headless::SetScreenSize(1024, 768);
    Headless::SetDesktopRect({0, 0, 2048, 768});
    Headless::SetMonitors({{0, 0, 1024, 768}, {1024, 0, 2048, 768}});
    TForm1& f = Run();
    ASSERT_EQ(f.Left(), 1300);
    // This covers the left-hand monitor completely, yet the face is not on it.
    InFront(FullScreen);
    EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
    InFront(TForegroundWindow{{1024, 0, 2048, 768}, TWindowKind::wkOther});
    EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
    // The right-hand monitor now reaches further down: the window no longer covers it.
    Headless::SetMonitors({{0, 0, 1024, 768}, {1024, 0, 2048, 900}});
    // The window ends at 768 and the monitor now at 900, so 132 rows are free. Neither the window
    // in front nor the clock has changed: the display message itself must lead to a new look.
    Headless::DisplayChange(f);
    EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
}

TEST_F(StepAsideTest, AFaceTheUserHidStaysHiddenAndOneShownWhileAProgramIsFullScreenWaitsForIt) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Run();
    InFront(FullScreen);
    // From the tray's menu, while stood aside: the user hides the face.
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) { return f.Hide1; });
    ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
    EXPECT_EQ(f.Hide1->Caption, "Sho&w the face");
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "Hidden", ""), "1");
    // Hidden, nothing watches the window in front, nor looks once a second.
    EXPECT_FALSE(Headless::ForegroundWatched());
    EXPECT_FALSE(f.AsideTimer->Enabled());
    // With the full-screen program gone only the user's hide is left, and it must hold through the
    // notice and the three seconds after it.
    InFront(Editor);
    Headless::AdvanceTime(3000);
    ExpectShown(f, false, "hidden by the user, the full-screen program gone");

    InFront(FullScreen);
    // The choice set above still stands, so this click picks the same menu item again, which now
    // shows the face.
    ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
    EXPECT_EQ(f.Hide1->Caption, "Hi&de the face");
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "Hidden", ""), "0");
    // The user's hide is lifted and written as 0, but the window in front still covers the
    // monitor, so the face has to wait.
    ExpectShown(f, false, "shown while a full-screen program is in front");
    InFront(Editor);
    ExpectShown(f, true, "the full-screen program gone");
}

TEST_F(StepAsideTest, StayOverKeepsTheFaceOnTopIsWrittenAloneAndKept) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Run();
    InFront(FullScreen);
    ASSERT_FALSE(Headless::WindowVisible(f.Handle()));
    // Chosen from the tray's menu while stood aside: the face comes back at once.
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) { return f.StayOver1; });
    ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
    EXPECT_TRUE(f.StayOver1->Checked());
    ExpectShown(f, true, "told to stay");
    EXPECT_FALSE(Headless::ForegroundWatched());
    // The new entry goes to the end of its section and everything else stays as it was.
    EXPECT_EQ(ReadIni(),
              "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=F\r\nStayOver=1\r\n[F]\r\nSep=8\r\nCenterX=30\r\n"
              "CenterY=30\r\nExpr=1\r\n");
    Headless::AdvanceTime(3000);
    EXPECT_TRUE(Headless::WindowVisible(f.Handle()));

    // The second start reads the file just written, with FullScreen still in front.
    f.Exit1->Click();
    TForm1& again = Run();
    EXPECT_TRUE(again.StayOver1->Checked());
    ExpectShown(again, true, "started over a full-screen program, told to stay");
    // Unticked with the full-screen program still in front: it steps aside at once.
    again.StayOver1->Click();
    EXPECT_FALSE(again.StayOver1->Checked());
    ExpectShown(again, false, "no longer told to stay");
    // Unticking writes a 0 and does not remove the entry.
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "StayOver", ""), "0");
}

TEST_F(StepAsideTest, AFaceStartedOverAFullScreenProgramStartsAsideAndComesWhenItEnds) {
    Ini(OneFace);
    Picture(0, 60, 40);
    // Set before the start and without a notice, so the form has to look for itself as it starts.
    Headless::SetForeground(FullScreen);
    TForm1& f = Run();
    EXPECT_TRUE(f.StoodAside());
    ExpectShown(f, false, "started over a full-screen program");
    Headless::SetForeground(std::nullopt);
    Headless::AdvanceTime(1000);
    ExpectShown(f, true, "the program gone");
}

TEST_F(StepAsideTest, StandingAsideEndsMoveMode) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Run();
    f.Move1Click(nullptr);
    ASSERT_TRUE(f.MoveTimer->Enabled());
    InFront(FullScreen);
    // Move mode runs on this timer, so the timer being off shows that the mode has ended.
    EXPECT_FALSE(f.MoveTimer->Enabled());
}

}  // namespace
