#include "about/about.h"
#include "window/Divo.h"

void TForm1::Help1Click(TObject*) { AboutBox->ShowText(0); }

void TForm1::About1Click(TObject*) { AboutBox->ShowText(1); }
