#include "config/Settings.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "window/Divo.h"

void TForm1::LoadSettings() {
    if (!FileExists(SettingsFile)) {
        Application->MessageBox(CorruptSettings, FatalCaption);
        Application->Terminate();
    }
    TIniFile ini(SettingsFile);
    LoadNames(ini);
    FaceCount = NamesList->Lines.Count();

    const TSavedPlace place = ReadSavedPlace(ini, FaceCount, CurrentFace, Screen->Width(), Screen->DesktopRect());
    CurrentFace = place.Guy;
    X = place.X;
    Y = place.Y;

    SetLeft(X);
    SetTop(Y);
}

void TForm1::LoadNames(TIniFile& Ini) {
    const TCatalogue catalogue = ReadCatalogue(Ini);
    for (const std::string& problem : catalogue.Problems) {
        Application->MessageBox(problem, FatalCaption);
        Application->Terminate();
    }
    for (const std::string& name : catalogue.Names) NamesList->Lines.Add(name);
}

void TForm1::SaveSettings() {
    TIniFile ini(SettingsFile);
    try {
        WriteSavedPlace(ini, {CurrentFace, Left(), Top()});
    } catch (const EIniFileException& e) {
        ShowMessage(e.Message());
    }
}
