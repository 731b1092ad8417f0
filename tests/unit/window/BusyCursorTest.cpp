/*
 * Records which cursor changes have been logged by the time adding a face stops for the user, once
 * with a readable picture, which opens a window, and once with an unreadable one, which brings up
 * a message.
 */
#include <algorithm>
#include <filesystem>
#include <optional>

#include "newface/NewFaceForm.h"
#include "platform/Dialogs.h"
#include "tests/unit/Fixture.h"

namespace {

const std::string Settings =
    "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\nNames=Round\r\n\r\n"
    "[Round]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY=30\r\n";

// The log's cursor entries so far.
std::vector<std::string> CursorLog() {
    std::vector<std::string> cursor;
    for (const std::string& e : Headless::Log())
        if (e.rfind("cursor ", 0) == 0) cursor.push_back(e);
    return cursor;
}

// Busy while the picture is read and prepared; the usual cursor again before the window or the
// message about the picture waits for the user.
TEST_F(DivoTest, TheCursorIsBusyWhileAPictureIsPreparedAndNotWhileTheUserIsAsked) {
    Ini(Settings);
    Picture(0, 60, 100);
    TBitmap face;
    face.Width = 80;
    face.Height = 60;
    face.Pixels.assign(80 * 60, 0xFFFFFF);
    // A skin-coloured block of 60 x 40 pixels inside a white border of 10.
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 70; ++x) face.Pixels[size_t(y) * 80 + size_t(x)] = 0xE0A070;
    std::filesystem::create_directory("pictures");
    folder.Write("pictures/face.bmp", EncodeBmp24(face));
    folder.Write("pictures/notes.bmp", std::string("not a picture"));
    // The dialog handler captures this by reference, so the loop below switches files without a
    // new handler.
    std::string chosen = "face.bmp";
    Headless::SetOpenDialogHandler(
        [&](TOpenDialog&) -> std::optional<std::string> { return folder.Path() + "/pictures/" + chosen; });
    std::vector<std::vector<std::string>> seen;
    // Takes its copy of the log while the window is open, then cancels so that the click handler
    // can return.
    Headless::SetModalHandler([&](TForm& f) {
        seen.push_back(CursorLog());
        f.SetModalResult(mrCancel);
    });
    Headless::SetMessageBoxHook([&](const std::string&, const std::string&) { seen.push_back(CursorLog()); });
    TForm1& f = Start();
    for (const char* file : {"face.bmp", "notes.bmp"}) {
        SCOPED_TRACE(file);
        chosen = file;
        // Cleared after start-up, so only this click's cursor changes are compared.
        Headless::ClearLog();
        seen.clear();
        f.AddFace1Click(f.AddFace1);
        // Exactly one stop per file: either the window or the message, not both.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], (std::vector<std::string>{"cursor busy", "cursor normal"}));
    }
}

}  // namespace
