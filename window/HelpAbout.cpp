#include "about/about.h"
#include "platform/FileSystem.h"
#include "window/Divo.h"

namespace {
// Where the settings lie apart from the shipped files, the texts are read where they were installed.
void ShowShippedText(TAboutBox& Box, const std::string& Shipped, int Kind) {
    if (!Shipped.empty())
        for (std::string& name : Box.TextFiles)
            if (ExtractFilePath(name).empty()) name = JoinPath(Shipped, name);
    Box.ShowText(Kind);
}
}  // namespace

void TForm1::Help1Click(TObject*) { ShowShippedText(*AboutBox, ShippedFolder, 0); }

void TForm1::About1Click(TObject*) { ShowShippedText(*AboutBox, ShippedFolder, 1); }
