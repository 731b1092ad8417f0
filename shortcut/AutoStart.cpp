/*
 * Gives TForm1's startup shortcut methods bodies without effect; the path returned is empty.
 */
#include "window/Divo.h"

std::string TForm1::GetStartupLinkPath() { return std::string(); }
void TForm1::RefreshStartupLink(const std::string&) {}
void TForm1::Autoload1Click(TObject*) {}
void TForm1::CheckAutoStart() {}
