/*
 * Drives the about dialog through the headless platform as a user would, covering its first state,
 * the choice of text and language, a missing file and the ways it closes. The fixture writes the
 * text files, starts the main window and creates the dialog. Open clicks a menu item, and the
 * modal handler records the text in shown, runs the test's own steps and presses OK. Those steps
 * therefore see the open dialog, while checks after Open see it closed, with its language kept for
 * the next showing.
 */
#include "about/about.h"
#include "tests/unit/Fixture.h"

namespace {

class AboutTest : public DivoTest {
protected:
    AboutTest() {
        // Each pairing of text and language has a file with different contents, so the memo alone
        // tells which was loaded: help.txt and guida.txt for help, ReadMe.txt and Leggimi.txt for
        // about. The bytes E8 and EC in the last would show a text altered on its way to the memo.
        folder.Write("help.txt", std::string("Help line 1\r\nHelp line 2\r\n"));
        folder.Write("guida.txt", std::string("Guida\r\n"));
        folder.Write("ReadMe.txt", std::string("Read me\r\n"));
        folder.Write("Leggimi.txt", std::string("Leggimi: perch\xE8 s\xEC\r\n"));
        Ini("[Settings]\nGuy=0\nNames=F\n[F]\nSep=7\n");
        Picture(0, 50, 50);
        Start();
        app->CreateForm(AboutBox);
    }
    ~AboutTest() override {
        app.reset();
        AboutBox = nullptr;
    }
    // Opens the dialog from the menu item; what the user does runs inside.
    void Open(TMenuItem* item, std::function<void(TAboutBox&)> user = nullptr) {
        // The text is recorded before the user's steps, so shown holds what each showing opened
        // with. The OK click ends the showing and lets the menu item's Click return, which is why
        // user can be captured by reference.
        Headless::SetModalHandler([&](TForm& f) {
            shown.push_back(AboutBox->Memo1->Lines.Text());
            if (user) user(static_cast<TAboutBox&>(f));
            Headless::Click(*AboutBox->OKButton);
        });
        item->Click();
    }
    std::vector<std::string> shown;
};

TEST_F(AboutTest, TheDialogAsItIsCreated) {
    TAboutBox& a = *AboutBox;
    EXPECT_EQ(a.Caption, "About Blinkwood Divo");
    EXPECT_EQ(a.Width(), 544);
    EXPECT_EQ(a.Height(), 392);
    EXPECT_FALSE(a.Visible());
    EXPECT_TRUE(a.Image2->Visible());
    EXPECT_FALSE(a.Image4->Visible());
    // Language is already 0, yet neither button is checked: that comes with the first text shown.
    EXPECT_FALSE(a.Radio1->Checked());
    EXPECT_FALSE(a.Radio2->Checked());
    EXPECT_EQ(a.Language, 0);
    EXPECT_EQ(a.TextKind, 0);
    EXPECT_EQ(a.Image1->BoundsRect(), (TRect{456, -8, 512, 142}));
    EXPECT_EQ(a.Image3->BoundsRect(), (TRect{88, 8, 278, 34}));
    EXPECT_EQ(a.Image2->BoundsRect(), (TRect{430, 32, 474, 53}));
    EXPECT_EQ(a.Image4->BoundsRect(), (TRect{430, 50, 476, 67}));
    EXPECT_EQ(a.Memo1->BoundsRect(), (TRect{8, 80, 449, 385}));
    EXPECT_EQ(a.OKButton->BoundsRect(), (TRect{457, 358, 537, 388}));
    EXPECT_TRUE(a.OKButton->Default);
    EXPECT_EQ(a.Label4->Font.Color, clYellow);
    EXPECT_EQ(a.Label7->Caption, "Tarnwell");
    std::vector<std::string> order;
    // The order of the list is checked too: the pictures and labels come before the button, the
    // memo and the radio buttons.
    for (TControl* c : a.Controls()) order.push_back(c->Name);
    EXPECT_EQ(order,
              (std::vector<std::string>{"Image1", "Image3", "Label1", "Label2", "Image2", "Image4", "Label3", "Label4",
                                        "Label5", "Label6", "Label7", "OKButton", "Memo1", "Radio1", "Radio2"}));
}

TEST_F(AboutTest, HelpFirstShowsEnglishHelp) {
    Open(form->Help1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Help line 1\r\nHelp line 2\r\n"}));
    EXPECT_TRUE(AboutBox->Radio1->Checked());
    EXPECT_TRUE(AboutBox->Image2->Visible());
    EXPECT_FALSE(AboutBox->Visible());
}

TEST_F(AboutTest, ItalianCarriesOverToAbout) {
    Open(form->Help1, [](TAboutBox& a) {
        Headless::Click(*a.Radio2);
        EXPECT_EQ(a.Memo1->Lines.Text(), "Guida\r\n");
    });
    Open(form->About1);
    // This is the text at opening, before any step, so About started in Italian without another
    // click.
    EXPECT_EQ(shown.back(), "Leggimi: perch\xE8 s\xEC\r\n");
    EXPECT_TRUE(AboutBox->Radio2->Checked());
    EXPECT_FALSE(AboutBox->Radio1->Checked());
    EXPECT_TRUE(AboutBox->Image4->Visible());
    EXPECT_FALSE(AboutBox->Image2->Visible());
    // The caption is the same for either text and language.
    EXPECT_EQ(AboutBox->Caption, "About Blinkwood Divo");
    Open(form->Help1);
    EXPECT_EQ(shown.back(), "Guida\r\n");
}

// Asked again while open (from the tray menu), the dialog comes to the front with the new
// text in the language chosen, and its language buttons then keep to that text.
TEST_F(AboutTest, AboutWhileHelpIsOpenBringsItToTheFrontWithTheAboutText) {
    Open(form->Help1, [&](TAboutBox& a) {
        Headless::Click(*a.Radio2);
        // Clearing the log leaves only what the second request does: one BringToFront and no
        // second showing of the dialog.
        Headless::ClearLog();
        form->About1->Click();
        EXPECT_TRUE(a.Visible());
        EXPECT_EQ(a.Memo1->Lines.Text(), "Leggimi: perch\xE8 s\xEC\r\n");
        EXPECT_EQ(Headless::Log(), (std::vector<std::string>{"BringToFront About Blinkwood Divo"}));
        Headless::Click(*a.Radio1);
        EXPECT_EQ(a.Memo1->Lines.Text(), "Read me\r\n");
        // The kind of text changes back while the language stays: Radio1 has just chosen English,
        // so this loads help.txt.
        form->Help1->Click();
        EXPECT_EQ(a.Memo1->Lines.Text(), "Help line 1\r\nHelp line 2\r\n");
    });
    EXPECT_FALSE(AboutBox->Visible());
    // The English chosen during the earlier showing still holds after it was closed.
    Open(form->About1);
    EXPECT_EQ(shown.back(), "Read me\r\n");
}

// A language's name chooses it as its button does; a press beside the names, or with another
// button, chooses nothing.
TEST_F(AboutTest, ClickingALanguagesNameChoosesIt) {
    Open(form->Help1, [](TAboutBox& a) {
        // The presses build on each other. The first changes to Italian, so the next two, which
        // must choose nothing, are seen to leave Guida in place; the last goes back to English.
        const struct {
            TMouseButton button;
            std::int32_t x, y;
            int language;
            const char* text;
        } presses[] = {
            {TMouseButton::mbLeft, 370, 62, 1, "Guida\r\n"},                       // "Italiano"
            {TMouseButton::mbLeft, 300, 40, 1, "Guida\r\n"},                       // the logo, left of the names
            {TMouseButton::mbRight, 390, 40, 1, "Guida\r\n"},                      // "English", right button
            {TMouseButton::mbLeft, 390, 40, 0, "Help line 1\r\nHelp line 2\r\n"},  // "English"
        };
        for (const auto& p : presses) {
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            Headless::Press(a, p.button, p.x, p.y);
            EXPECT_EQ(a.Language, p.language);
            EXPECT_EQ(a.Memo1->Lines.Text(), p.text);
            EXPECT_EQ(a.Radio1->Checked(), p.language == 0);
            EXPECT_EQ(a.Radio2->Checked(), p.language == 1);
            EXPECT_EQ(a.Image2->Visible(), p.language == 0);
            EXPECT_EQ(a.Image4->Visible(), p.language == 1);
        }
    });
}

TEST_F(AboutTest, ClickingTheSelectedButtonReloadsNothing) {
    Open(form->Help1, [&](TAboutBox& a) {
        // The file changes while its old text is on show, so a reload would put "changed" in the
        // memo.
        folder.Write("help.txt", std::string("changed\r\n"));
        Headless::Click(*a.Radio1);
        EXPECT_EQ(a.Memo1->Lines.Text(), "Help line 1\r\nHelp line 2\r\n");
    });
}

TEST_F(AboutTest, AMissingFileIsReportedAndTheDialogStaysUsable) {
    // The relative name works because the fixture's folder is the working folder. The file is gone
    // before the first showing, so About has nothing to load.
    std::filesystem::remove("ReadMe.txt");
    Open(form->About1, [](TAboutBox& a) {
        // The failed load leaves the memo empty, and Italian can still be chosen in the same
        // showing.
        EXPECT_EQ(a.Memo1->Lines.Count(), 0);
        Headless::Click(*a.Radio2);
        EXPECT_EQ(a.Memo1->Lines.Text(), "Leggimi: perch\xE8 s\xEC\r\n");
    });
    // The assertion stops the test before an empty list is indexed.
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_NE(MessageBoxes()[0].find("ReadMe.txt"), std::string::npos) << MessageBoxes()[0];
    EXPECT_EQ(AboutBox->Language, 1);
}

TEST_F(AboutTest, NoTaskbarButtonIsLeftAfterTheDialog) {
    app->Run();
    // The window has to be hidden beforehand, or finding it hidden at the end would prove nothing
    // about the dialog.
    ASSERT_FALSE(Headless::ApplicationWindowVisible());
    bool shownMeanwhile = false;
    // The state is taken inside the handler, since the window is visible only while the dialog is
    // open.
    Open(form->Help1, [&](TAboutBox&) { shownMeanwhile = Headless::ApplicationWindowVisible(); });
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_FALSE(Headless::ApplicationWindowVisible());
}

TEST_F(AboutTest, TheCloseBoxEndsItToo) {
    // Open would press OK as well, so this test sets its own handler and calls ShowModal itself.
    // Closing gives mrCancel and ends the dialog, not the application.
    Headless::SetModalHandler([](TForm& f) { f.Close(); });
    EXPECT_EQ(AboutBox->ShowModal(), mrCancel);
    EXPECT_FALSE(AboutBox->Visible());
    EXPECT_FALSE(app->Terminated());
}

}  // namespace
