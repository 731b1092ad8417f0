// The face window on a system that keeps the user's settings apart from the shipped files.
#include <filesystem>

#include "about/about.h"
#include "tests/unit/Fixture.h"
#include "upgrade/SettingsFolder.h"

namespace {

// Guy=1 picks Wide, so a width of 90 tells the tests that the shipped picture 1 is on show. The
// same text serves as the user's file in one test and as the yardstick for the shipped file
// staying unchanged in another.
const std::string Shipped =
    "[Settings]\nGuy=1\nX=100\nY=80\nNames=Square,Wide\n\n"
    "[Square]\nNumRegs=1\nNumPoints=4\nPointList=0,0,60,0,60,60,0,60\nSep=7\nCenterX=30\nCenterY=30\n\n"
    "[Wide]\nNumRegs=1\nNumPoints=4\nPointList=0,0,90,0,90,60,0,60\nSep=7\nCenterX=45\nCenterY=30\n";

TBitmap Plain(std::int32_t w, std::int32_t h) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(size_t(w) * size_t(h), 0xFFE99A);
    return b;
}

class SettingsApartTest : public DivoTest {
protected:
    // Fills the installed folder alone. The user's folder does not exist yet, so a test that needs
    // something in it writes that before Start.
    SettingsApartTest() {
        folder.Write("share/glimsy.ini", Shipped);
        folder.Write("share/faces/0.bmp", EncodeBmp24(Plain(60, 60)));
        folder.Write("share/faces/1.bmp", EncodeBmp24(Plain(90, 60)));
        Headless::SetProgramFolders({Config(), folder.Path() + "/share"});
    }
    std::string Config() const { return folder.Path() + "/config/blinkwood-divo"; }
};

TEST_F(SettingsApartTest, TheFirstStartShowsAShippedFaceAndSavesInTheUsersFolder) {
    TForm1& f = Start();
    app->Run();
    EXPECT_TRUE(MessageBoxes().empty());
    // The user's folder becomes the working folder, so relative paths such as ./faces/1.bmp lead
    // there.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Config()));
    EXPECT_EQ(f.Width(), 90);
    // Shown from where they were installed, never copied.
    EXPECT_FALSE(std::filesystem::exists(Config() + "/faces/1.bmp"));
    f.SetBounds(-40, 300, f.Width(), f.Height());
    f.Exit1->Click();
    // Read after Exit, which is what saves the position. The -40 shows that the save went to the
    // user's folder, and the next check that the shipped file kept its bytes.
    TIniFile ini(Config() + "/glimsy.ini");
    EXPECT_EQ(ini.ReadInteger("Settings", "X", 0), -40);
    EXPECT_EQ(folder.Read("share/glimsy.ini"), Shipped);
}

TEST_F(SettingsApartTest, TheUsersOwnPictureOfANumberWinsOverTheShippedOne) {
    folder.Write("config/blinkwood-divo/glimsy.ini", Shipped);
    // Together with the settings, the stamp made from the shipped text sets the folder up as one
    // already in use.
    folder.Write("config/blinkwood-divo/" + StampFileName, StampText(Shipped));
    folder.Write("config/blinkwood-divo/faces/1.bmp", EncodeBmp24(Plain(80, 60)));
    TForm1& f = Start();
    app->Run();
    // The user's picture is 80 wide and the shipped one 90, so the width tells which was loaded.
    EXPECT_EQ(f.Width(), 80);
}

TEST_F(SettingsApartTest, AMissingPictureIsNamedAsTheUsersOwn) {
    std::filesystem::remove(folder.Path() + "/share/faces/1.bmp");
    Start();
    ASSERT_FALSE(MessageBoxes().empty());
    // The path is the one relative to the user's folder, though the file was removed from the
    // installed one: that is where a picture of the user's own would go.
    EXPECT_NE(MessageBoxes()[0].find("Missing image file.\n./faces/1.bmp"), std::string::npos) << MessageBoxes()[0];
}

TEST_F(SettingsApartTest, HelpAndAboutReadTheInstalledTexts) {
    // Each file holds its own name, so the text shown tells which file was read.
    for (const char* f : {"help.txt", "guida.txt", "ReadMe.txt", "Leggimi.txt"})
        folder.Write(std::string("share/") + f, std::string(f) + "\r\n");
    TForm1& f = Start();
    app->CreateForm(AboutBox);
    std::vector<std::string> shown;
    // Help and About open the same box, so one handler serves both and notes the text before OK
    // closes it.
    Headless::SetModalHandler([&](TForm&) {
        shown.push_back(AboutBox->Memo1->Lines.Text());
        Headless::Click(*AboutBox->OKButton);
    });
    f.Help1->Click();
    f.About1->Click();
    EXPECT_EQ(shown, (std::vector<std::string>{"help.txt\r\n", "ReadMe.txt\r\n"}));
    // The program owns the box made by CreateForm and destroys it here. The global pointer is
    // cleared after that, so that no later test finds it pointing at a dead form.
    app.reset();
    AboutBox = nullptr;
}

TEST_F(SettingsApartTest, AUsersFileThatCantBeReadIsNamedAndKept) {
    // The length is given because the text holds zero bytes; without it the string would end at
    // the first one. The bytes are a UTF-16 byte order mark and "[S]".
    const std::string utf16("\xFF\xFE[\0S\0]\0", 8);
    folder.Write("config/blinkwood-divo/glimsy.ini", utf16);
    Start();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_NE(MessageBoxes()[0].find("UTF-16"), std::string::npos) << MessageBoxes()[0];
    EXPECT_EQ(folder.Read("config/blinkwood-divo/glimsy.ini"), utf16);
    // No stamp may appear beside a file that could not be read.
    EXPECT_FALSE(std::filesystem::exists(Config() + "/" + StampFileName));
}

TEST_F(SettingsApartTest, AFolderThatCantBeMadeIsReported) {
    // A plain file named config stands where a folder is needed, so config/blinkwood-divo can't be
    // created below it.
    folder.Write("config", "a file in the folder's place");
    Start();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_NE(MessageBoxes()[0].find("config/blinkwood-divo"), std::string::npos) << MessageBoxes()[0];
}

// Not installed where the program looks: the one message, and nothing written where it was started.
TEST_F(SettingsApartTest, NothingShippedIsToldOnceAndTheWorkingFolderIsLeftAlone) {
    Headless::SetProgramFolders({Config(), ""});
    // Taken before Start, which changes the working folder; afterwards the place it was started
    // from could not be asked for.
    const std::filesystem::path started = std::filesystem::current_path();
    Start();
    ASSERT_FALSE(MessageBoxes().empty());
    EXPECT_EQ(MessageBoxes()[0], "Fatal Error|" + CorruptSettings);
    app->Run();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(Config()));
    EXPECT_FALSE(std::filesystem::exists(started / "glimsy.ini"));
}

}  // namespace
