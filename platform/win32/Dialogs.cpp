#include "platform/win32/Win.h"

#include "platform/Dialogs.h"

#include <cderr.h>
#include <commdlg.h>

#include <cstdio>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

// Room for the longest path the system takes, "\\?\" paths included.
constexpr std::size_t FileNameRoom = 32768;

// The system's filter: the pieces separated by zeros, ending with two.
std::string SystemFilter(const std::string& filter) {
    std::string s = filter;
    for (char& c : s)
        if (c == '|') c = '\0';
    return s + std::string(2, '\0');
}

// The application's window, as for the program's own dialogs: the foreground window may be the
// menu's keyboard holder, which goes when the menu's command has run and would take the dialog with it.
HWND DialogOwner() { return win32::ApplicationWindow(); }

// Once the dialog is up it takes the foreground: opened from the menu, it would otherwise be left
// without the keyboard (Wine gives the X focus to a managed window only when it is made foreground).
// A file chosen, the keyboard stays with the program for the window that opens next: once the
// dialog has gone, openbox gives it to another program's window and keeps it from a new dialog
// owned by the face, and no window of ours made foreground then gets it back.
UINT_PTR CALLBACK DialogHook(HWND child, UINT msg, WPARAM, LPARAM lp) {
    if (msg != WM_NOTIFY) return 0;
    const auto& notify = *reinterpret_cast<const OFNOTIFYA*>(lp);
    if (notify.hdr.code == CDN_INITDONE) ::SetForegroundWindow(::GetParent(child));
    if (notify.hdr.code == CDN_FILEOK) try {
            win32::KeepKeyboard(reinterpret_cast<HWND>(notify.lpOFN->lCustData));
        } catch (const std::exception&) {
            // Then the next window opens without the keyboard, as it would anyway.
        }
    return 0;
}

std::string ErrorName(DWORD code) {
    switch (code) {
        case CDERR_DIALOGFAILURE:
            return "CDERR_DIALOGFAILURE";
        case CDERR_INITIALIZATION:
            return "CDERR_INITIALIZATION";
        case CDERR_MEMALLOCFAILURE:
            return "CDERR_MEMALLOCFAILURE";
        case FNERR_BUFFERTOOSMALL:
            return "FNERR_BUFFERTOOSMALL";
        case FNERR_INVALIDFILENAME:
            return "FNERR_INVALIDFILENAME";
        default:
            return "an error of the common dialogs";
    }
}

}  // namespace

namespace native {

std::optional<std::string> ExecuteOpenDialog(TOpenDialog& dialog) {
    const std::string filter = SystemFilter(dialog.Filter);
    std::string file(FileNameRoom, '\0');
    if (dialog.FileName.size() < FileNameRoom) file.replace(0, dialog.FileName.size(), dialog.FileName);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = DialogOwner();
    ofn.lpstrFilter = dialog.Filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrTitle = dialog.Title.empty() ? nullptr : dialog.Title.c_str();
    ofn.lpstrInitialDir = dialog.InitialDir.empty() ? nullptr : dialog.InitialDir.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER |
                OFN_ENABLEHOOK | OFN_ENABLESIZING;
    ofn.lpfnHook = DialogHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(win32::UsersForeground());
    BOOL chosen = FALSE;
    {
        // As for a modal form: the face and the other windows wait; the system disables the owner itself.
        const win32::TDisabledWindows others(ofn.hwndOwner);
        const win32::TForeignLoop foreign;
        chosen = ::GetOpenFileNameA(&ofn);
    }
    if (chosen) return std::string(file.c_str());
    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) return std::nullopt;  // the user cancelled
    char code[16];
    std::snprintf(code, sizeof code, "0x%04lX", static_cast<unsigned long>(error));
    throw Exception("The Open dialog \"" + dialog.Title + "\" failed: " + ErrorName(error) + " (" + code + ")");
}

}  // namespace native
