#include "about/about.h"
#include "window/Divo.h"

void TForm1::Help1Click(TObject*) {
    AboutBox->TextKind = 0;
    AboutBox->ShowModal();
}

void TForm1::About1Click(TObject*) {
    AboutBox->TextKind = 1;
    AboutBox->ShowModal();
}
