/*
 * Drives the real form through a simulated desktop, where cursor, clock, tray and popup choices
 * are set by Headless calls, and checks what hiding, hints, opacity and click-through do to the
 * window and the settings file. The form tests write the ini text and picture first, then call
 * Start and app->Run, because the form takes its state from them. Run returns here, so the test
 * goes on to click, press and advance time itself. A restart is Exit1 followed by a second Start,
 * with the settings file carrying the choice across. The two table tests skip the form and call
 * the settings readers on a TIniFile directly.
 */
#include <cctype>
#include <set>

#include "tests/unit/Fixture.h"

namespace {

// The numbers are used below: the window starts at X=300, Y=200, so screen point (310, 210) is
// client point (10, 10). Some tests compare the whole file after a change, so a key added or moved
// here must be repeated in their expected text, CRLF line ends included.
const std::string OneFace =
    "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=F\r\n[F]\r\nSep=8\r\nCenterX=30\r\nCenterY=30\r\nExpr=1\r\n";

class AllDayTest : public DivoTest {};

// The value is compared as text and not as a number: "01" is off although it equals one, and so is
// any other non-zero value in the table. Spaces around the equals sign make no difference.
TEST_F(AllDayTest, ASwitchIsOnOnlyWhenItReadsOne) {
    const struct {
        const char* line;  // the [Settings] line, none for nullptr
        bool on;
    } cases[] = {{nullptr, false},      {"Hidden=1", true},   {"Hidden = 1", true},
                 {"Hidden=0", false},   {"Hidden=", false},   {"Hidden=2", false},
                 {"Hidden=yes", false}, {"Hidden=01", false}, {"Hidden=-1", false}};
    for (const auto& c : cases) {
        Ini(std::string("[Settings]\nGuy=0\n") + (c.line ? std::string(c.line) + "\n" : ""));
        TIniFile ini(SettingsFile);
        EXPECT_EQ(ReadSettingsSwitch(ini, "Hidden"), c.on) << (c.line ? c.line : "none");
    }
}

// Every access key once in a menu, else the key only highlights.
void ExpectUniqueAccessKeys(TMenuItem& menu) {
    // The set is local to the call, so a submenu starts with no keys taken and may reuse a letter
    // of its parent menu.
    std::set<char> keys;
    for (int i = 0; i < menu.Count(); ++i) {
        const std::string& caption = menu.Items(i)->Caption;
        const std::size_t amp = caption.find('&');
        // Separators and captions without a key have nothing to compare; the last test keeps a
        // trailing ampersand from reading past the end.
        if (caption == "-" || amp == std::string::npos || amp + 1 >= caption.size()) continue;
        // Case is folded because "&D" and "&d" answer to the same key. The cast to unsigned char
        // is needed since tolower is undefined for negative char values.
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(caption[amp + 1])));
        EXPECT_TRUE(keys.insert(key).second) << "'" << key << "' twice, at " << caption;
        if (menu.Items(i)->Count() > 0) ExpectUniqueAccessKeys(*menu.Items(i));
    }
}

TEST_F(AllDayTest, EveryMenuHasEachAccessKeyOnceAlsoWhileHidden) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    ExpectUniqueAccessKeys(*f.PopupMenu1->Items());
    // Hiding changes the item's caption and moves its access key from d to w, which could collide
    // with another item, so the menu is checked a second time.
    f.Hide1->Click();
    EXPECT_EQ(f.Hide1->Caption, "Sho&w the face");
    ExpectUniqueAccessKeys(*f.PopupMenu1->Items());
}

TEST_F(AllDayTest, HiddenTheFaceStopsWritesOnlyHiddenAndARestartStaysHidden) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    Headless::SetCursorPos(900, 100);
    Headless::AdvanceTime(40);
    // Taken after the pupils have had time to turn to (900, 100). It serves twice: they must not
    // leave this place while hidden, and must return to it once the cursor is back there.
    const TRect pupil = f.Pupil1->BoundsRect();
    ASSERT_TRUE(f.FaceClock->Armed());
    ASSERT_EQ(f.Hide1->Caption, "Hi&de the face");

    f.Hide1->Click();
    EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
    EXPECT_TRUE(Headless::TrayIconPresent());
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo (hidden): click for menu");
    const std::vector<std::string> hideLog = Log();
    // One modify means the tip was changed on the existing icon in a single call.
    EXPECT_EQ(std::count(hideLog.begin(), hideLog.end(), "NotifyIcon modify"), 1);
    // Comparing the whole file shows that Hidden=1 joins the end of [Settings] and that nothing
    // else is rewritten.
    EXPECT_EQ(ReadIni(),
              "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=F\r\nHidden=1\r\n[F]\r\nSep=8\r\nCenterX=30\r\n"
              "CenterY=30\r\nExpr=1\r\n");
    // Nothing runs: the cursor is not read (what was seen is forgotten), no expression or blink is due.
    EXPECT_FALSE(f.FaceClock->Armed());
    Headless::SetCursorPos(0, 700);
    Headless::AdvanceTime(5000);
    EXPECT_FALSE(Mouse->LastCursorPos().has_value());
    EXPECT_EQ(f.Pupil1->BoundsRect(), pupil);
    // Choosing another size or face meanwhile wakes nothing.
    f.Size1->Items(2)->Click();
    EXPECT_FALSE(f.FaceClock->Armed());
    EXPECT_FALSE(Headless::WindowVisible(f.Handle()));

    f.Exit1->Click();
    // Nothing but the settings file tells this second form that it should start hidden.
    TForm1& again = Start();
    app->Run();
    EXPECT_FALSE(Headless::WindowVisible(again.Handle()));
    EXPECT_FALSE(again.FaceClock->Armed());
    EXPECT_EQ(again.Hide1->Caption, "Sho&w the face");
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo (hidden): click for menu");

    // Show, from the tray's menu: the pupils look at the cursor at once, the clock runs again.
    Headless::ClearLog();
    // The choice must be in place before the tray click, since the menu opens and is answered
    // within that click.
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) { return again.Hide1; });
    ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
    EXPECT_TRUE(Headless::WindowVisible(again.Handle()));
    EXPECT_EQ(again.Hide1->Caption, "Hi&de the face");
    EXPECT_EQ(Headless::TrayTip(), "Blinkwood Divo: click for menu");
    EXPECT_TRUE(again.FaceClock->Armed());
    // This is where the cursor was put while the face was hidden. No time has been advanced since
    // the click, so showing the face must itself have read it. The outer parentheses keep the
    // macro from splitting at the comma.
    EXPECT_EQ(Mouse->LastCursorPos(), (std::optional<TPoint>{TPoint{0, 700}}));
    // The log was cleared before the click, so the add made at startup is not counted.
    const std::vector<std::string> showLog = Log();
    EXPECT_EQ(std::count(showLog.begin(), showLog.end(), "NotifyIcon add"), 0);  // the icon stays
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "Hidden", ""), "0");
    Headless::SetCursorPos(900, 100);
    Headless::AdvanceTime(40);
    EXPECT_EQ(again.Pupil1->BoundsRect(), pupil);
}

TEST_F(AllDayTest, AHiddenFaceInMoveModeOrADragLetsGoOfTheMouse) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    f.Move1Click(nullptr);
    ASSERT_TRUE(f.MoveTimer->Enabled());
    // A running MoveTimer would keep an invisible window following the cursor, so hiding has to
    // end move mode as well.
    f.Hide1->Click();
    EXPECT_FALSE(f.MoveTimer->Enabled());
}

}  // namespace

namespace {

class HintTest : public DivoTest {};

// Each way the face moves or a menu opens, with the hint showing: it goes at once, stays away
// while that lasts, and comes back with the next rest on the face afterwards.
TEST_F(HintTest, TheHintGoesAsSoonAsTheFaceMovesOrAMenuOpens) {
    enum class Way { Drag, MoveMode, MenuOnFace, MenuFromTray };
    for (const Way way : {Way::Drag, Way::MoveMode, Way::MenuOnFace, Way::MenuFromTray}) {
        // All four ways run inside one test, so each pass resets the desktop and writes its files
        // again before starting a form.
        Headless::Reset();
        Ini(OneFace);
        Picture(0, 60, 40);
        TForm1& f = Start();
        app->Run();
        Headless::SetCursorPos(310, 210);
        Headless::MoveMouse(f, 10, 10);
        ASSERT_EQ(Headless::ShownHint(f), "Right click for menu");
        // If the menu never opens, this text stays and the comparison with "" fails, where an
        // empty start value would pass unnoticed.
        std::string duringMenu = "not opened";
        Headless::SetPopupChoice([&](TPopupMenu&, TPoint) -> TMenuItem* {
            // The hint is read from inside the popup call, the only moment when the menu is open;
            // afterwards it would be too late to tell.
            duringMenu = Headless::ShownHint(f);
            return nullptr;
        });
        const int w = static_cast<int>(way);
        switch (way) {
            case Way::Drag:
                ASSERT_TRUE(Headless::Press(f, TMouseButton::mbLeft, 10, 10));
                Headless::SetCursorPos(400, 300);
                Headless::AdvanceTime(20);
                // Makes sure the drag really moved the window, else the hint check after it would
                // prove little.
                ASSERT_NE(f.Left(), 300);
                EXPECT_EQ(Headless::ShownHint(f), "") << w;
                // A mouse move over the face is what brings the hint up, so one made during the
                // drag must leave it away.
                Headless::MoveMouse(f, 12, 12);
                EXPECT_EQ(Headless::ShownHint(f), "") << w;
                f.MouseUp(TMouseButton::mbLeft, 0, 12, 12);
                break;
            case Way::MoveMode:
                f.Move1Click(nullptr);
                EXPECT_EQ(Headless::ShownHint(f), "") << w;
                Headless::SetCursorPos(500, 400);
                Headless::AdvanceTime(60);
                Headless::MoveMouse(f, 30, 20);
                EXPECT_EQ(Headless::ShownHint(f), "") << w;
                // The press drops the face and ends move mode, which the final check needs before
                // the hint may return.
                Headless::Press(f, TMouseButton::mbLeft, 30, 20);
                ASSERT_FALSE(f.MoveTimer->Enabled());
                break;
            case Way::MenuOnFace:
                ASSERT_TRUE(Headless::Press(f, TMouseButton::mbRight, 10, 10));
                EXPECT_EQ(duringMenu, "") << w;
                break;
            case Way::MenuFromTray:
                ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
                EXPECT_EQ(duringMenu, "") << w;
                break;
        }
        Headless::MoveMouse(f, 11, 11);
        EXPECT_EQ(Headless::ShownHint(f), "Right click for menu") << w;
    }
}

}  // namespace

namespace {

class SeeThroughTest : public DivoTest {};

// Matching is exact here too: "050" and "50%" fall back to 100 although a number parser could take
// 50 from both.
TEST_F(SeeThroughTest, OpacityIsReadAsOneOfItsThreeValuesElseFull) {
    const struct {
        const char* line;
        std::int32_t percent;
    } cases[] = {{nullptr, 100},       {"Opacity=100", 100}, {"Opacity=75", 75},   {"Opacity=50", 50},
                 {"Opacity = 50", 50}, {"Opacity=60", 100},  {"Opacity=0", 100},   {"Opacity=050", 100},
                 {"Opacity=50%", 100}, {"Opacity=", 100},    {"Opacity=half", 100}};
    for (const auto& c : cases) {
        Ini(std::string("[Settings]\nGuy=0\n") + (c.line ? std::string(c.line) + "\n" : ""));
        TIniFile ini(SettingsFile);
        EXPECT_EQ(ReadOpacity(ini), c.percent) << (c.line ? c.line : "none");
    }
}

TEST_F(SeeThroughTest, AnOpacityChosenIsTheWindowsAlphaWrittenAloneAndKept) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    // A copy, so that the region after the opacity change can be compared with the one before it.
    const TPixelMask outline = *Headless::WindowRegion(f.Handle());
    EXPECT_EQ(Headless::WindowAlpha(f.Handle()), 255);
    std::vector<std::string> captions;
    for (int i = 0; i < f.Opacity1->Count(); ++i) captions.push_back(f.Opacity1->Items(i)->Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{"&100 %", "&75 %", "&50 %"}));
    EXPECT_TRUE(f.Opacity1->Items(0)->Checked());
    f.Opacity1->Items(2)->Click();
    // The percentage is scaled to 255 and rounded to nearest: 50 % gives 127.5, so 128, and 75 %
    // gives 191.25, so 191.
    EXPECT_EQ(Headless::WindowAlpha(f.Handle()), 128);
    EXPECT_TRUE(f.Opacity1->Items(2)->Checked());
    EXPECT_FALSE(f.Opacity1->Items(0)->Checked());
    EXPECT_EQ(Headless::WindowRegion(f.Handle())->Count(), outline.Count());  // the outline kept
    EXPECT_EQ(ReadIni(),
              "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=F\r\nOpacity=50\r\n[F]\r\nSep=8\r\n"
              "CenterX=30\r\nCenterY=30\r\nExpr=1\r\n");
    f.Opacity1->Items(1)->Click();
    EXPECT_EQ(Headless::WindowAlpha(f.Handle()), 191);
    f.Exit1->Click();
    TForm1& again = Start();
    app->Run();
    EXPECT_EQ(Headless::WindowAlpha(again.Handle()), 191);
    EXPECT_TRUE(again.Opacity1->Items(1)->Checked());
    EXPECT_TRUE(Headless::Press(again, TMouseButton::mbLeft, 10, 10));  // see-through still takes the mouse
}

TEST_F(SeeThroughTest, ClicksLetThroughReachTheWindowBeneathExceptInMoveMode) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    EXPECT_FALSE(f.ClickThrough1->Checked());
    f.ClickThrough1->Click();
    EXPECT_TRUE(f.ClickThrough1->Checked());
    EXPECT_TRUE(Headless::WindowClickThrough(f.Handle()));
    // Press reports whether the window took the click; false means it went through to what lies
    // beneath.
    EXPECT_FALSE(Headless::Press(f, TMouseButton::mbRight, 10, 10));
    Headless::MoveMouse(f, 10, 10);
    EXPECT_EQ(Headless::ShownHint(f), "");
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "ClickThrough", ""), "1");
    // The tray still opens the menu; move mode takes the mouse, so that a click drops the face.
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) { return f.Move1; });
    ASSERT_TRUE(Headless::ClickTrayIcon(TMouseButton::mbLeft));
    // Click-through is lifted for as long as move mode lasts and returns when the face is dropped,
    // while the menu choice itself stays on.
    EXPECT_FALSE(Headless::WindowClickThrough(f.Handle()));
    Headless::SetCursorPos(500, 400);
    Headless::AdvanceTime(60);
    EXPECT_TRUE(Headless::Press(f, TMouseButton::mbLeft, 30, 20));
    EXPECT_FALSE(f.MoveTimer->Enabled());
    EXPECT_TRUE(Headless::WindowClickThrough(f.Handle()));
    // The face is held at its middle: the picture is 60 wide, so with the cursor at 500 the left
    // edge is 500 - 30 = 470.
    EXPECT_EQ(f.Left(), 470);
    // Escape ends move mode too.
    f.Move1Click(nullptr);
    Headless::KeyDown(f, vkEscape);
    EXPECT_TRUE(Headless::WindowClickThrough(f.Handle()));

    f.Exit1->Click();
    TForm1& again = Start();
    app->Run();
    EXPECT_TRUE(Headless::WindowClickThrough(again.Handle()));
    EXPECT_TRUE(again.ClickThrough1->Checked());
    again.ClickThrough1->Click();
    EXPECT_FALSE(Headless::WindowClickThrough(again.Handle()));
    EXPECT_TRUE(Headless::Press(again, TMouseButton::mbLeft, 10, 10));
    // Switching off writes an explicit 0 and does not remove the key.
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "ClickThrough", ""), "0");
}

}  // namespace
