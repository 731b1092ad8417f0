#pragma once
#include <array>
#include <string>

#include "platform/Controls.h"
#include "platform/Forms.h"

// The help and about dialog: one of four texts, in English or Italian.
class TAboutBox : public TForm {
public:
    explicit TAboutBox(TComponent* AOwner);

    TImage* Image1;
    TImage* Image3;
    TLabel* Label1;
    TLabel* Label2;
    TImage* Image2;
    TImage* Image4;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TButton* OKButton;
    TMemo* Memo1;
    TRadioButton* Radio1;
    TRadioButton* Radio2;

    int TextKind = 0;  // 0 help, 1 about
    int Language = 0;  // 0 English, 1 Italian
    std::array<std::string, 4> TextFiles;

    void FormShow(TObject* Sender);
    void Radio1Click(TObject* Sender);
    void Radio2Click(TObject* Sender);

private:
    void LoadText(int language);
};

extern TAboutBox* AboutBox;
