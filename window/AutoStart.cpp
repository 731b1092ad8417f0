#include "platform/FileSystem.h"
#include "shortcut/StartupLink.h"
#include "window/Divo.h"

namespace {

void StartupFolderMissing() {
    ShowMessage("Can't find the Startup folder: the registry names none and the shell can't tell where it is");
}

}  // namespace

std::string TForm1::GetStartupLinkPath() { return StartupLinkPath(); }

void TForm1::RefreshStartupLink(const std::string& Path) {
    ShellLink1->LinkFile = Path;
    if (!FileExists(ShellLink1->LinkFile)) return;
    ShellLink1->Read();
    const std::string program = Application->ExeName();
    const std::string folder = ExtractFilePath(program);
    if (ShellLink1->WorkingDirectory != folder || ShellLink1->ProgramFile != program) {
        ShellLink1->ProgramFile = program;
        ShellLink1->WorkingDirectory = folder;
        ShellLink1->Write();
    }
}

void TForm1::Autoload1Click(TObject*) {
    const std::string path = GetStartupLinkPath();
    if (path.empty()) {
        StartupFolderMissing();
        return;
    }
    if (Autoload1->Checked()) {
        if (!DeleteFile(path)) {
            const std::string reason = LastSystemErrorText();  // before another call replaces it
            if (FileExists(path)) {
                ShowMessage("Can't remove the auto-start shortcut \"" + path + "\": " + reason);
                return;
            }
        }
        Autoload1->SetChecked(false);
        return;
    }
    ShellLink1->LinkFile = path;
    if (FileExists(ShellLink1->LinkFile)) ShowMessage("already");
    ShellLink1->ProgramFile = Application->ExeName();
    ShellLink1->WorkingDirectory = ExtractFilePath(ShellLink1->ProgramFile);
    ShellLink1->Write();
    // The component leaves the shell's results unchecked; the file tells whether it worked.
    if (!FileExists(path)) {
        ShowMessage("Can't create the auto-start shortcut \"" + path + "\"");
        return;
    }
    Autoload1->SetChecked(true);
}

void TForm1::CheckAutoStart() {
    // No Startup folder means no shortcut to show; saying so at every start would only nag.
    const std::string path = GetStartupLinkPath();
    if (path.empty() || !FileExists(path)) return;
    RefreshStartupLink(GetStartupLinkPath());
    Autoload1->SetChecked(true);
}
