/*
 * Turns the stay-over choice and the screen's state into one stand-aside answer, and calls
 * FaceAwayChanged only when it flips.
 */
#include <utility>

#include "config/FullScreen.h"
#include "window/Divo.h"

void TForm1::StayOver1Click(TObject*) {
    StayOverChosen = !StayOverChosen;
    StayOver1->SetChecked(StayOverChosen);
    CheckFullScreen();
    SaveSettingsValue("StayOver", StayOverChosen ? 1 : 0);
}

void TForm1::CheckFullScreen() {
    if (LookForFullScreen()) FaceAwayChanged();
}

// A face the user hid, or told to stay, watches nothing.
bool TForm1::LookForFullScreen() {
    const bool watching = !StayOverChosen && !FFaceHidden;
    ForegroundWatch1->SetEnabled(watching);
    // When watching is false, the screen is not queried and aside is false, which also stops
    // AsideTimer.
    const bool aside =
        watching && StepsAside(Screen->Foreground(), Screen->MonitorRect(BoundsRect()), Screen->ShellState());
    AsideTimer->SetEnabled(aside);
    // Stores the new answer and compares the old: true then true returns false.
    return std::exchange(FStoodAside, aside) != aside;
}
