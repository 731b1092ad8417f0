/*
 * Applies the choices of opacity, click-through and hiding, saves each under its own key, and
 * takes the face off screen or brings it back. Hiding, standing aside and a locked session are
 * separate flags that meet in FaceAway, so the face returns only when all three are clear. Whoever
 * changes one calls FaceAwayChanged, which stops or restarts the cursor watch and the blinking.
 */
#include "config/Settings.h"
#include "eyes/Blink.h"
#include "platform/Exception.h"
#include "platform/Timers.h"
#include "window/Divo.h"

void TForm1::OpacityClick(std::int32_t Percent) {
    Opacity = Percent;
    for (int i = 0; i < Opacity1->Count(); ++i)
        if (Opacity1->Items(i)->Tag == Percent) Opacity1->Items(i)->SetChecked(true);
    ApplyLayering();
    SaveSettingsValue("Opacity", Percent);
}

void TForm1::ClickThrough1Click(TObject*) {
    ClickThroughChosen = !ClickThroughChosen;
    ClickThrough1->SetChecked(ClickThroughChosen);
    // UpdateHints also runs ApplyLayering, which puts the new choice into force.
    UpdateHints();
    SaveSettingsValue("ClickThrough", ClickThroughChosen ? 1 : 0);
}

void TForm1::ApplyLayering() {
    // Percent becomes 0 to 255, rounded to nearest: 50 gives 12800 / 100 = 128.
    SetAlphaBlend(static_cast<std::uint8_t>((255 * Opacity + 50) / 100));
    // Held off in move mode, which a click on the face must be able to end.
    SetClickThrough(ClickThroughChosen && !MoveTimer->Enabled());
}

void TForm1::Hide1Click(TObject*) {
    SetFaceHidden(!FFaceHidden);
    SaveSettingsValue("Hidden", FFaceHidden ? 1 : 0);
}

void TForm1::SetFaceHidden(bool Hidden) {
    FFaceHidden = Hidden;
    Hide1->Caption = Hidden ? ShowCaption : HideCaption;
    TrayIcon1->SetHint(Hidden ? HiddenTrayTip : TrayTip);
    LookForFullScreen();
    FaceAwayChanged();
}

bool TForm1::FaceAway() const { return FFaceHidden || FStoodAside || FSessionLocked; }

void TForm1::FormSessionLock(bool Locked) {
    FSessionLocked = Locked;
    FaceAwayChanged();
}

void TForm1::FaceAwayChanged() {
    if (FaceAway()) {
        if (MoveTimer->Enabled()) EndMoveMode();
        EndDrag();
        FCursorWatch = {};
        FaceClock->Disarm();
        Hide();
        return;
    }
    // A face already showing keeps its watch and its blink under way.
    if (FNoFaceLoaded || Visible()) return;
    FCursorWatch = Mouse->WatchMoves([this](TPoint cursor) { CursorMoved(cursor); });
    Show();
    if (const std::optional<TPoint> cursor = Mouse->Poll()) LookAt(*cursor);
    BlinkTick = -1;
    Lid1->SetLids(TLids::Open);
    Lid2->SetLids(TLids::Open);
    BlinkDue = MonotonicNow() + std::uint64_t(BlinkStepMs) * std::uint64_t(BlinkClock.NextInterval());
    if (FaceGeometry.HasExpressions)
        PickExpression();
    else
        ArmFaceClock();
}

// Key alone, as the user chose it; a file whose contents are unknown is never written over.
void TForm1::SaveSettingsValue(const std::string& Key, std::int32_t Value) {
    TIniFile ini(SettingsFile);
    if (!SettingsReadable(ini)) return;
    try {
        WriteSettingsValue(ini, Key, Value);
    } catch (const EIniFileException& e) {
        ShowMessage(e.Message());
    }
}
