#include "config/Settings.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "window/Divo.h"

namespace {
const std::string FatalCaption = "Fatal Error";
const std::string CorruptSettings = "Missing or corrupt file 'glimsy.ini'\nPlease re-install the program";
}  // namespace

std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> list;
    std::string current;
    for (const char c : names) {
        if (c == ',') {
            list.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!names.empty() && names.back() != ',') list.push_back(current);
    return list;
}

void TForm1::LoadSettings() {
    if (!FileExists(SettingsFile)) {
        Application->MessageBox(CorruptSettings, FatalCaption);
        Application->Terminate();
    }
    TIniFile ini(SettingsFile);
    LoadNames(ini);
    FaceCount = NamesList->Lines.Count();

    CurrentFace = ini.ReadInteger(SettingsSection, "Guy", CurrentFace);
    if (CurrentFace >= FaceCount || CurrentFace < 0) CurrentFace = 0;

    // A position beyond every monitor is reset; on one monitor that is the primary screen.
    const TRect desktop = Screen->DesktopRect();
    X = ini.ReadInteger(SettingsSection, "X", Screen->Width() - 200);
    if (X > desktop.Right) X = Screen->Width() - 200;
    Y = ini.ReadInteger(SettingsSection, "Y", 0);
    if (Y > desktop.Bottom) Y = 0;

    SetLeft(X);
    SetTop(Y);
}

void TForm1::LoadNames(TIniFile& Ini) {
    const std::string names = Ini.ReadString(SettingsSection, "Names", "error");
    std::vector<std::string> list = SplitNames(names);
    if (list.empty()) {
        // An empty value names no face at all: the file is damaged.
        Application->MessageBox(CorruptSettings, FatalCaption);
        Application->Terminate();
        list.push_back("error");
    }
    for (const std::string& name : list) {
        if (name.size() > MaxFaceNameLength) {
            Application->MessageBox("The face name \"" + name + "\" in 'glimsy.ini' is longer than " +
                                        std::to_string(MaxFaceNameLength) + " characters.\nPlease re-install the program",
                                    FatalCaption);
            Application->Terminate();
            break;
        }
    }
    for (const std::string& name : list) NamesList->Lines.Add(name);
}

void TForm1::SaveSettings() {
    TIniFile ini(SettingsFile);
    try {
        ini.WriteInteger(SettingsSection, "Guy", CurrentFace);
        ini.WriteInteger(SettingsSection, "X", Left());
        ini.WriteInteger(SettingsSection, "Y", Top());
    } catch (const EIniFileException& e) {
        ShowMessage(e.Message());
    }
}
