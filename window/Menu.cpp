/*
 * Sends tray icon messages to the popup menu and the rest to TForm, and handles the menu's choice
 * of face and move mode. In move mode a timer carries the window after the cursor until a mouse
 * press stops it.
 */
#include "window/Divo.h"

void TForm1::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_TRAYICON) {
        TrayIconMessage(Message);
        return;
    }
    // Without the zero test, an unset id would match message 0.
    if (FTaskbarCreatedMessage != 0 && Message.Msg == FTaskbarCreatedMessage) TaskbarCreated();
    TForm::Dispatch(Message);
}

void TForm1::TrayIconMessage(TMessage& Message) {
    if (Message.LParam != WM_LBUTTONDOWN && Message.LParam != WM_RBUTTONDOWN) return;
    const TPoint at = Mouse->CursorPos();
    PopupMenu1->Popup(at.x, at.y);
}

void TForm1::GuyClick(TObject* Sender) {
    auto* item = static_cast<TMenuItem*>(Sender);
    item->SetChecked(true);
    SelectFace(static_cast<std::int32_t>(item->Tag));
}

void TForm1::Move1Click(TObject*) {
    GrabOffset = {Face->Width() / 2, Face->Height() / 2};
    MoveTimer->SetEnabled(true);
}

void TForm1::MoveTimerTimer(TObject*) {
    // Cursor y 500 with offset 40 puts the top at 460.
    SetTop(Mouse->CursorPos().y - GrabOffset.y);
    SetLeft(Mouse->CursorPos().x - GrabOffset.x);
}

void TForm1::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) { MoveTimer->SetEnabled(false); }
