#include <chrono>

#include "config/Settings.h"
#include "platform/Random.h"
#include "window/Divo.h"

void TForm1::FormCreate(TObject*) {
    StartInSettingsFolder();  // before any file is read or written
    OpenAppRegistryKey();

    TrayIcon1->Hint = TrayTip;
    TrayIcon1->Icon = Application->Icon();
    // The window the icon tells, which from here on can be shaped and own the message boxes.
    Handle();

    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* control = dynamic_cast<TControl*>(Components(i))) {
            control->Hint = ControlHint;
            control->ShowHint = true;
        }
    }

    LoadSettings();
    if (FFaceHidden) {
        TrayIcon1->Hint = HiddenTrayTip;
        Hide1->Caption = ShowCaption;
    }
    // What a kill left half done is put right before any picture is read.
    if (!Application->Terminated()) TidyFacePictures(false);

    ShowFaceItems(0, nullptr);
    for (std::int32_t i = 0; i < Catalogue.Count(); ++i) Select1->Items(i)->SetChecked(i == CurrentFace);

    SetLeft(X);
    SetTop(Y);
    if (!SelectFace(CurrentFace)) ShowFirstFaceThatLoads();
    Randomize();
    BlinkClock = TBlinkClock(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    BlinkDue = MonotonicNow() + std::uint64_t(BlinkStepMs) * std::uint64_t(BlinkClock.NextInterval());
    LookForFullScreen();
    ArmFaceClock();
    CheckAutoStart();
}

// The face to start with has a broken picture: face 0 if it loads, else the first that does.
// Only a face that loaded is ever saved as the one to start with.
void TForm1::ShowFirstFaceThatLoads() {
    const std::int32_t broken = CurrentFace;
    for (std::int32_t i = 0; i < Catalogue.Count(); ++i) {
        if (i == broken) continue;
        if (SelectFace(i)) {
            Select1->Items(i)->SetChecked(true);
            return;
        }
        if (Application->Terminated()) return;
    }
    FNoFaceLoaded = true;
}

void TForm1::FormShow(TObject*) {
    if (FPreviewsPending) PreviewClock->Arm(MonotonicNow());
    // A shell that refuses the icon now (still starting at log-on) announces itself later.
    if (Application->HideTaskbarButton() && !TrayIcon1->Visible()) TrayIcon1->Show();
    LookAtLastCursor();
    // No face loaded at all: the tray icon and the menu go on alone, with no empty window on screen.
    if (FNoFaceLoaded) Hide();
    if (FaceAway()) FaceAwayChanged();
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    Hide();
    if (!SaveSettings())
        ShowMessage(AsSentence(SettingsReadFailure) +
                    "\nThe face on show and its place were not saved; the file was left as it is.");
    TrayIcon1->Hide();
}

// The session ends: saved as Exit saves, silently, and the icon goes.
void TForm1::FormEndSession(TObject*) {
    SaveSettings(false);
    TrayIcon1->Hide();
}

void TForm1::Exit1Click(TObject*) { Close(); }

void TForm1::OpenAppRegistryKey() { Application->EnsureVendorKey(AppVendor, AppProduct); }
