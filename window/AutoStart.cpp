#include "platform/FileSystem.h"
#include "window/Divo.h"

std::string TForm1::GetStartupLinkPath() { return AutoStart1->Location(); }

void TForm1::RefreshStartupLink() {
    const std::string program = Application->ExeName();
    AutoStart1->Refresh(program, ExtractFilePath(program));
}

void TForm1::Autoload1Click(TObject*) {
    const std::string path = GetStartupLinkPath();
    if (path.empty()) {
        ShowMessage(TAutoStart::Words().NoPlace);
        return;
    }
    if (Autoload1->Checked()) {
        if (!AutoStart1->Off()) {
            const std::string reason = LastSystemErrorText();  // before another call replaces it
            if (AutoStart1->IsOn()) {
                ShowMessage("Can't remove the " + TAutoStart::Words().Entry + " \"" + path + "\": " + reason);
                return;
            }
        }
        Autoload1->SetChecked(false);
        return;
    }
    if (AutoStart1->IsOn()) ShowMessage("already");
    const std::string program = Application->ExeName();
    AutoStart1->On(program, ExtractFilePath(program));
    // The shortcut's writing goes unchecked; whether the entry is there tells whether it worked.
    if (!AutoStart1->IsOn()) {
        ShowMessage("Can't create the " + TAutoStart::Words().Entry + " \"" + path + "\"");
        return;
    }
    Autoload1->SetChecked(true);
}

void TForm1::CheckAutoStart() {
    // No Startup folder means no shortcut to show; saying so at every start would only nag.
    if (GetStartupLinkPath().empty() || !AutoStart1->IsOn()) return;
    RefreshStartupLink();
    Autoload1->SetChecked(true);
}
