#include "window/Divo.h"

void TForm1::Move1Click(TObject*) {
    GrabOffset = {Face->Width() / 2, Face->Height() / 2};
    MoveTimer->SetEnabled(true);
}

void TForm1::MoveTimerTimer(TObject*) {
    SetTop(Mouse->CursorPos().y - GrabOffset.y);
    SetLeft(Mouse->CursorPos().x - GrabOffset.x);
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { MoveTimer->SetEnabled(false); }
