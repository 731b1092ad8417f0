/*
 * Runs a real file-open dialog and checks what it hands back on OK and on Cancel. Execute blocks
 * inside the modal dialog, so a timer armed beforehand plays the user from the dialog's message
 * loop. The timer also moves the process into the temp folder, which lets both tests see that the
 * former working folder is back afterwards.
 */
#include "platform/win32/Win.h"

#include <dlgs.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Native.h"
#include "platform/Timers.h"
#include "tests/win32/TempFolder.h"

namespace {

constexpr char Title[] = "Open dialog test";

// Stands for the user: once the dialog is up, wanders into the folder, types the path into
// the file-name box and presses the button given.
class OpenDialogTest : public ::testing::Test {
protected:
    OpenDialogTest() {
        folder.Write("face.png", "not looked at");
        dialog = TComponent::Create<TOpenDialog>(&app);
        dialog->Title = Title;
        dialog->Filter = "Pictures (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All files (*.*)|*.*";
        dialog->FileName = "before.bmp";
    }

    bool Execute(const std::string& path, int button) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(50);
        t->SetOnTimer([this, t, path, button](TObject*) {
            // The timer may fire before the dialog exists; such a tick does nothing and the next
            // one looks again.
            const HWND box = ::FindWindowA("#32770", Title);
            if (!box) return;
            // Stopped at the first hit, so the path is typed and the button pressed once.
            t->SetEnabled(false);
            found = true;
            ::SetCurrentDirectoryA((folder / "").c_str());
            // The file name sits in a combo box or, failing that, in a plain edit control.
            HWND name = ::GetDlgItem(box, cmb13);
            if (!name) name = ::GetDlgItem(box, edt1);
            ::SetWindowTextA(name, path.c_str());
            ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
        });
        return dialog->Execute();
    }

    TApplication app;
    TempFolder folder;
    TOpenDialog* dialog = nullptr;
    bool found = false;
};

TEST_F(OpenDialogTest, ReturnsTheFullPathChosenAndLeavesTheWorkingFolderAsItWas) {
    const std::string before = native::WorkingFolder();
    EXPECT_TRUE(Execute(folder / "face.png", IDOK));
    EXPECT_TRUE(found);
    EXPECT_EQ(dialog->FileName, folder / "face.png");
    EXPECT_EQ(native::WorkingFolder(), before);
}

TEST_F(OpenDialogTest, CancelLeavesTheFileNameAndTheWorkingFolder) {
    const std::string before = native::WorkingFolder();
    EXPECT_FALSE(Execute(folder / "face.png", IDCANCEL));
    EXPECT_TRUE(found);
    EXPECT_EQ(dialog->FileName, "before.bmp");
    EXPECT_EQ(native::WorkingFolder(), before);
}

}  // namespace
