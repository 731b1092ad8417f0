/*
 * Settles the working folder, reads the saved choices into the form, and writes the face on show
 * and its place back. StartInSettingsFolder has to run first, because it sets the current
 * directory from which relative paths are resolved. Loading and saving both pass through
 * SettingsReadable, which remembers an unreadable file in SettingsState.
 */
#include "config/Settings.h"

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "upgrade/SettingsFolder.h"
#include "window/Divo.h"

void TForm1::StartInSettingsFolder() {
    const TProgramFolders folders = ProgramFolders(Application->ExeName(), SettingsFileName);
    if (folders.Settings.empty()) return;
    if (folders.Apart()) {
        ShippedFolder = folders.Shipped;
        try {
            // Nothing to start from: the settings file's absence is told, and any save lands here.
            if (folders.Shipped.empty()) {
                ForceDirectories(folders.Settings);
            } else {
                const TFolderStart start = StartSettingsFolder(folders.Settings, folders.Shipped);
                std::string notes;
                // The separator goes in only once there is text, so two notes make two lines with
                // no blank one before them.
                for (const std::string& note : start.Notes) notes += (notes.empty() ? "" : "\n") + note;
                if (!notes.empty()) ShowMessage(notes);
            }
        } catch (const Exception& e) {
            Application->MessageBox(e.Message(), FatalCaption);
            Application->Terminate();
        }
    }
    SetCurrentDir(folders.Settings);
}

void TForm1::LoadSettings() {
    if (!FileExists(SettingsFile)) {
        Application->MessageBox(CorruptSettings, FatalCaption);
        Application->Terminate();
    }
    TIniFile ini(SettingsFile);
    if (!SettingsReadable(ini)) {
        Application->MessageBox(AsSentence(SettingsReadFailure) + "\nIt was left as it is.", FatalCaption);
        Application->Terminate();
    }
    // The names come first, since reading the saved place needs their count.
    LoadNames(ini);

    const TSavedPlace place =
        ReadSavedPlace(ini, Catalogue.Count(), CurrentFace, Screen->Width(), Screen->DesktopRect());
    CurrentFace = place.Guy;
    X = place.X;
    Y = place.Y;

    SetLeft(X);
    SetTop(Y);
    SizeChoice = ReadFaceSize(ini);
    FFaceHidden = ReadSettingsSwitch(ini, "Hidden");
    Opacity = ReadOpacity(ini);
    for (int i = 0; i < Opacity1->Count(); ++i)
        if (Opacity1->Items(i)->Tag == Opacity) Opacity1->Items(i)->SetChecked(true);
    ClickThroughChosen = ReadSettingsSwitch(ini, "ClickThrough");
    ClickThrough1->SetChecked(ClickThroughChosen);
    StayOverChosen = ReadSettingsSwitch(ini, "StayOver");
    StayOver1->SetChecked(StayOverChosen);
    // Needs Opacity and ClickThroughChosen already read, as ApplyLayering uses both.
    UpdateHints();
    Size1->Items(SizeChoice)->SetChecked(true);
    // A box of one pixel at the window's corner stands for the window; saturating keeps X + 1 from
    // overflowing at the largest X.
    MonitorDpi = Screen->DpiAt({X, Y, SaturateInt32(std::int64_t(X) + 1), SaturateInt32(std::int64_t(Y) + 1)});
    // Comes after SizeChoice and MonitorDpi, because ScaleInForce takes the first unless it is 0
    // and otherwise works from the second.
    SetPixelScale(ScaleInForce());
}

void TForm1::LoadNames(TIniFile& Ini) {
    const TCatalogue catalogue = ReadCatalogue(Ini);
    for (const std::string& problem : catalogue.Problems) {
        Application->MessageBox(problem, FatalCaption);
        Application->Terminate();
    }
    for (const std::string& name : catalogue.Names) Catalogue.Add(name);
}

// The system's own texts end with a full stop, ours don't.
std::string AsSentence(const std::string& Text) { return Text.ends_with('.') ? Text : Text + "."; }

bool TForm1::SettingsReadable(TIniFile& Ini) {
    // Unreadable is final: a later TIniFile that reads well does not lift it, so what this run
    // failed to load is not replaced by its own values.
    if (SettingsState == TIniFileState::Unreadable) return false;
    SettingsState = Ini.State();
    if (SettingsState == TIniFileState::Unreadable) SettingsReadFailure = Ini.ReadFailure();
    return SettingsState != TIniFileState::Unreadable;
}

// False means only that the file was unreadable. A failed write still returns true and is told
// here, if Report is set.
bool TForm1::SaveSettings(bool Report) {
    TIniFile ini(SettingsFile);
    // A file whose contents are unknown is never written over, for the rest of the run.
    if (!SettingsReadable(ini)) return false;
    // Names may have been edited meanwhile: Guy names the face on show as the file has it now.
    std::int32_t guy = CurrentFace;
    // A number outside the catalogue has no name to look up and is saved as it is.
    if (CurrentFace >= 0 && CurrentFace < Catalogue.Count())
        guy = FaceNumberNow(SplitNames(ini.ReadString(SettingsSection, "Names", "error")), Catalogue.Name(CurrentFace),
                            CurrentFace);
    try {
        WriteSavedPlace(ini, {guy, Left(), Top()});
    } catch (const EIniFileException& e) {
        if (Report) ShowMessage(e.Message());
    }
    return true;
}
