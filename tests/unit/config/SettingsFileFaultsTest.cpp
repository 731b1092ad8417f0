// Settings files that exist but cannot be read, are too large, or carry a byte-order mark.
#include <filesystem>
#include <stdexcept>

#include "tests/unit/Fixture.h"

namespace {

// Guy=1 picks Tall, whose outline is 30 by 50. With X=300 and Y=200 a good start therefore shows a
// window of 300,200 to 330,250.
const std::string Catalogue =
    "[Settings]\r\nGuy=1\r\nX=300\r\nY=200\r\nNames=Round,Tall\r\n"
    "[Round]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,40,0,40,30,0,30\r\nSep=7\r\nCenterX=20\r\nCenterY=10\r\n"
    "[Tall]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,30,0,30,50,0,50\r\nSep=7\r\nCenterX=15\r\nCenterY=15\r\n";

class SettingsFileFaultsTest : public DivoTest {
protected:
    // The picture sizes match the outlines in Catalogue, so a message box in these tests comes
    // from the fault under test and not from a face without its picture.
    SettingsFileFaultsTest() {
        Picture(0, 40, 30);
        Picture(1, 30, 50);
    }
    // Looks for a write to any file, not just the settings file, since the log entry is matched by
    // its first word.
    static bool Wrote() {
        for (const auto& e : Log())
            if (e.rfind("Write ", 0) == 0) return true;
        return false;
    }
};

struct TReadFault {
    const char* kind;
    std::function<void(const DivoTest&)> make;  // leaves glimsy.ini unreadable
    const char* reason;                         // what the message must say
};

// The first two faults make reads fail and leave the bytes as they are. The third really grows the
// file, to 16777217 bytes, one more than the limit.
const TReadFault ReadFaults[] = {
    {"access denied", [](const DivoTest&) { Headless::FailReads("glimsy.ini", "Access is denied."); },
     "Access is denied."},
    {"locked",
     [](const DivoTest&) {
         Headless::FailReads("glimsy.ini",
                             "The process cannot access the file because it is being used by another process.");
     },
     "being used by another process"},
    {"too large", [](const DivoTest&) { std::filesystem::resize_file("glimsy.ini", (16u << 20) + 1); },
     "more than the 16777216"},
};

TEST_F(SettingsFileFaultsTest, AnUnreadableFileIsReportedAndNeverWrittenOver) {
    for (const TReadFault& fault : ReadFaults) {
        Headless::Reset();
        Ini(Catalogue);
        fault.make(*this);
        // Taken after the fault is made, because growing the file is itself a change that must
        // then stay untouched.
        const std::string before = ReadIni();
        Start();
        const std::vector<std::string> boxes = MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << fault.kind;  // the faces it names are unknown, not missing
        EXPECT_EQ(boxes[0].rfind("Fatal Error|Cannot ", 0), 0u) << boxes[0];
        EXPECT_NE(boxes[0].find("\"./glimsy.ini\""), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(fault.reason), std::string::npos) << boxes[0];
        EXPECT_NE(std::find(Log().begin(), Log().end(), "Terminate"), Log().end()) << fault.kind;
        // Neither the fatal paths nor a later Exit touch it.
        form->Exit1->Click();
        EXPECT_FALSE(Wrote()) << fault.kind;
        // Compares inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure, and
        // one of them is over 16 MB.
        EXPECT_TRUE(ReadIni() == before) << fault.kind;
    }
}

// One text starts with the mark FF FE and the other has none, so the zero bytes alone must give
// the encoding away. The explicit lengths are needed because a string built from a bare literal
// would end at its first zero.
TEST_F(SettingsFileFaultsTest, AFileSavedAsUtf16IsNamedAsSuchAndLeftAlone) {
    for (const std::string& start : {std::string("\xFF\xFE[\0S\0", 6), std::string("[\0S\0e\0", 6)}) {
        Headless::Reset();
        const std::string before = start + std::string("t\0t\0i\0n\0g\0s\0]\0", 14);
        Ini(before);
        Start();
        ASSERT_EQ(MessageBoxes().size(), 1u);
        EXPECT_NE(MessageBoxes()[0].find("UTF-16"), std::string::npos) << MessageBoxes()[0];
        EXPECT_NE(MessageBoxes()[0].find("ANSI"), std::string::npos) << MessageBoxes()[0];
        form->Exit1->Click();
        EXPECT_FALSE(Wrote());
        EXPECT_EQ(ReadIni(), before);
    }
}

// A single zero in second place is not enough to call the file UTF-16, since the bytes after it
// are ordinary text. The file loads as usual, and Exit may write it.
TEST_F(SettingsFileFaultsTest, ANulAsTheSecondByteIsNotUtf16) {
    Ini(std::string(";\0 saved by a tool that pads\r\n", 30) + Catalogue);
    TForm1& f = Start();
    EXPECT_TRUE(MessageBoxes().empty()) << MessageBoxes()[0];
    EXPECT_EQ(f.CurrentFace, 1);
    f.Exit1->Click();
    EXPECT_TRUE(Wrote());
}

// The start succeeds and only the save on Exit meets the fault. It must not fall back on writing a
// fresh file, which would lose the faces, and the program ends all the same.
TEST_F(SettingsFileFaultsTest, AFileThatBecomesUnreadableIsLeftAloneAndExitSaysSoOnce) {
    Ini(Catalogue);
    TForm1& f = Start();
    app->Run();
    ASSERT_TRUE(MessageBoxes().empty());
    Headless::FailReads("glimsy.ini", "Access is denied.");
    Headless::ClearLog();
    f.Exit1->Click();
    const std::vector<std::string> boxes = MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Access is denied."), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("were not saved"), std::string::npos) << boxes[0];
    EXPECT_FALSE(Wrote());
    EXPECT_EQ(Log().back(), "Terminate");
    EXPECT_EQ(ReadIni(), Catalogue);
}

TEST_F(SettingsFileFaultsTest, NoWriteLetsTheFileGrowPastItsLimit) {
    // The heading and "Names=" take 17 bytes and the last line break one, so the file is 2 bytes
    // under the limit. The Guy line cannot fit, and the write must fail before the file changes.
    Ini("[Settings]\nNames=" + std::string((16u << 20) - 20, 'x') + "\n");
    TIniFile ini("./glimsy.ini");
    ASSERT_EQ(ini.State(), TIniFileState::Read);
    EXPECT_THROW(ini.WriteString("Settings", "Guy", "123456789"), EIniFileException);
    EXPECT_EQ(std::filesystem::file_size("glimsy.ini"), (16u << 20) - 20 + 18);
}

// If the three bytes were taken as part of the first line, [Settings] would not be recognised and
// Guy, X and Y would fall back to defaults. The save must put the mark back in front and change
// only the X and Y values.
TEST_F(SettingsFileFaultsTest, AByteOrderMarkIsSkippedAndKept) {
    const std::string mark = "\xEF\xBB\xBF";
    Ini(mark + Catalogue);
    TForm1& f = Start();
    app->Run();
    EXPECT_TRUE(MessageBoxes().empty());
    EXPECT_EQ(f.CurrentFace, 1);
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 330, 250}));
    f.SetBounds(10, 20, f.Width(), f.Height());
    f.Exit1->Click();
    std::string after = Catalogue;
    after.replace(after.find("X=300"), 5, "X=10");
    after.replace(after.find("Y=200"), 5, "Y=20");
    EXPECT_EQ(ReadIni(), mark + after);
}

// An exception from OnClose must not stop Exit halfway: it is shown in one box, and Terminate is
// still the last thing logged.
TEST_F(SettingsFileFaultsTest, AFailingCloseHandlerIsReportedAndTheProgramStillEnds) {
    Ini(Catalogue);
    TForm1& f = Start();
    app->Run();
    f.OnClose = [](TObject*, TCloseAction&) { throw std::runtime_error("the shell went away"); };
    Headless::ClearLog();
    f.Exit1->Click();
    EXPECT_EQ(MessageBoxes().size(), 1u);
    EXPECT_NE(MessageBoxes()[0].find("the shell went away"), std::string::npos);
    EXPECT_EQ(Log().back(), "Terminate");
}

}  // namespace
