/*
 * Builds the dialog wholly in code, at fixed pixel positions, and fills its memo from one of four
 * text files. TextKind and Language together choose the file: ShowText sets the first before the
 * form is shown, and the radio buttons' handlers set the second. FormShow then brings buttons and
 * text into line with both. Language outlives a closing, so the next opening starts in the
 * language last chosen.
 */
#include "about/about.h"

#include "platform/Application.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* AOwner) : TForm(AOwner) {
    Caption = "About Blinkwood Divo";
    BorderStyle = TBorderStyle::bsDialog;
    Position = TPosition::poDesktopCenter;
    Color = clBtnFace;
    Scaled = false;
    SetClientSize(544, 392);
    OnShow = [this](TObject* s) { FormShow(s); };
    CreatePicturesAndLabels();
    CreateControls();

    // The arms must agree with the Language of 0 set below; from then on the radio handlers swap
    // them.
    Image2->Show();
    Image4->Hide();
    Language = 0;
    TextKind = 0;
    // The order matters: LoadText computes the index, with the English file of each kind just
    // before the Italian one.
    TextFiles = {"help.txt", "guida.txt", "ReadMe.txt", "Leggimi.txt"};
    // Comes after the controls have their bounds and fonts, as ShowText later applies this
    // recorded layout.
    FLayout.Record(*this);
}

void TAboutBox::CreatePicturesAndLabels() {
    auto picture = [&](const char* name, std::int32_t l, std::int32_t t) {
        TImage* i = Create<TImage>(this);
        i->Name = name;
        i->AutoSize = true;
        i->Transparent = true;
        // Width and height can stay zero because AutoSize is on.
        i->SetBounds(l, t, 0, 0);
        i->Picture.LoadFromResourceName(name);
        return i;
    };
    auto label = [&](const char* name, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h,
                     const char* caption) {
        TLabel* x = Create<TLabel>(this);
        x->Name = name;
        x->SetBounds(l, t, w, h);
        x->Caption = caption;
        return x;
    };
    Image1 = picture("Image1", 456, -8);
    Image3 = picture("Image3", 88, 8);
    Label1 = label("Label1", 357, 32, 44, 16, "English");
    Label1->Alignment = TAlignment::taRightJustify;
    Label2 = label("Label2", 358, 56, 43, 16, "Italiano");
    Label2->Alignment = TAlignment::taRightJustify;
    Image2 = picture("Image2", 430, 32);
    Image4 = picture("Image4", 430, 50);
    Label3 = label("Label3", 144, 32, 86, 45, "DIVO");
    Label3->Font = {"Comic Sans MS", 33, true, clWindowText};
    Label3->Transparent = true;
    // Lies 5 pixels left of and 3 above Label3. Both are transparent, so the dark copy shows
    // around the yellow letters.
    Label4 = label("Label4", 139, 29, 86, 45, "DIVO");
    Label4->Font = {"Comic Sans MS", 33, true, clYellow};
    Label4->Transparent = true;
    Label5 = label("Label5", 240, 48, 42, 27, "2.0");
    Label5->Font = {"Courier New", 23, true, clWindowText};
    Label6 = label("Label6", 456, 152, 15, 16, "by");
    Label7 = label("Label7", 456, 176, 81, 16, "Tarnwell");
    Label7->Alignment = TAlignment::taCenter;
}

// The system's own controls, in tab order.
void TAboutBox::CreateControls() {
    OKButton = Create<TButton>(this);
    OKButton->Name = "OKButton";
    OKButton->SetBounds(457, 358, 80, 30);
    OKButton->Caption = "OK";
    OKButton->Default = true;
    OKButton->ModalResult = mrOk;
    OKButton->TabOrder = 0;

    Memo1 = Create<TMemo>(this);
    Memo1->Name = "Memo1";
    Memo1->SetBounds(8, 80, 441, 305);
    Memo1->ReadOnly = true;
    Memo1->VerticalScrollBar = true;
    Memo1->WordWrap = true;
    Memo1->Font = {"Courier New", 13, false, clWindowText};
    Memo1->TabOrder = 1;

    auto radio = [&](const char* name, std::int32_t t, int tab) {
        TRadioButton* r = Create<TRadioButton>(this);
        r->Name = name;
        // Just the button, without a caption: the language names are Label1 and Label2, whose
        // clicks are passed on below.
        r->SetBounds(408, t, 17, 17);
        r->TabOrder = tab;
        return r;
    };
    Radio1 = radio("Radio1", 32, 2);
    Radio1->OnClick = [this](TObject* s) { Radio1Click(s); };
    Radio2 = radio("Radio2", 56, 3);
    Radio2->OnClick = [this](TObject* s) { Radio2Click(s); };
    // A click on a language's name chooses it, as one on its button does.
    Label1->OnClick = [this](TObject*) { Radio1->SetChecked(true); };
    Label2->OnClick = [this](TObject*) { Radio2->SetChecked(true); };
}

// TextKind and language must each be 0 or 1, since the array index is not checked. Kind 1 in
// Italian gives 1 * 2 + 1 = 3, Leggimi.txt.
void TAboutBox::LoadText(int language) { Memo1->Lines.LoadFromFile(TextFiles[size_t(TextKind * 2 + language)]); }

int TAboutBox::ShowText(int Kind) {
    // Set before ShowModal, because FormShow reads it through LoadText.
    TextKind = Kind;
    // A dialog already on screen keeps its present layout.
    if (!Visible()) {
        const TRect d = Screen->DesktopRect();
        // Left and Top may be negative with several monitors: Left -1280 and width 3200 give x =
        // 320.
        const std::int32_t x = d.Left + d.Width() / 2, y = d.Top + d.Height() / 2;
        FLayout.Apply(Screen->DpiAt({x, y, x + 1, y + 1}));
    }
    const int result = ShowModal();
    if (result == mrNone) LoadText(Language);  // already open, now in front
    return result;
}

void TAboutBox::FormShow(TObject*) {
    (Language == 0 ? Radio1 : Radio2)->SetChecked(true);
    // Loaded even if the right button was checked already, since TextKind may have changed since
    // the last showing.
    LoadText(Language);
}

void TAboutBox::Radio1Click(TObject*) {
    Language = 0;
    Image2->Show();
    Image4->Hide();
    LoadText(0);
}

void TAboutBox::Radio2Click(TObject*) {
    Language = 1;
    Image4->Show();
    Image2->Hide();
    LoadText(1);
}
