#pragma once
#include <array>
#include <string>

#include "platform/Controls.h"
#include "platform/DpiLayout.h"
#include "platform/Forms.h"

// The help and about dialog: one of four texts, in English or Italian.
class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* AOwner);

    TImage* Image1;  // the standing cartoon figure
    TImage* Image3;  // the "Blinkwood" logo
    TLabel* Label1;  // "English"
    TLabel* Label2;  // "Italiano"
    TImage* Image2;  // the arm pointing at English, shown while it is chosen
    TImage* Image4;  // the arm pointing at Italiano
    TLabel* Label3;  // "DIVO", its shadow
    TLabel* Label4;  // "DIVO" in yellow, over the shadow
    TLabel* Label5;  // the version, "2.0"
    TLabel* Label6;  // "by"
    TLabel* Label7;  // "Tarnwell"
    TButton* OKButton;
    TMemo* Memo1;          // the help or about text
    TRadioButton* Radio1;  // English
    TRadioButton* Radio2;  // Italian

    int TextKind = 0;  // 0 help, 1 about
    int Language = 0;  // 0 English, 1 Italian
    std::array<std::string, 4> TextFiles;

    // Shows the text of this kind (0 help, 1 about) in the language chosen; asked while the
    // dialog is open, it brings the dialog to the front with that text instead. It opens laid out
    // for the DPI of the desktop's middle.
    int ShowText(int Kind);
    void FormShow(TObject* Sender);
    void Radio1Click(TObject* Sender);
    void Radio2Click(TObject* Sender);

private:
    void CreatePicturesAndLabels();
    void CreateControls();
    void LoadText(int language);
    TDpiLayout FLayout;  // made at 96 DPI, shown at the DPI of the monitor it opens on
};

extern TAboutBox* AboutBox;
