#include "window/Divo.h"

void TForm1::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_TRAYICON) {
        TrayIconMessage(Message);
        return;
    }
    if (FShowMenuMessage != 0 && Message.Msg == FShowMenuMessage) {
        // A second start asks where the face is: its menu opens at the cursor.
        const TPoint at = Mouse->CursorPos();
        PopupMenu1->Popup(at.x, at.y);
        return;
    }
    if (FTaskbarCreatedMessage != 0 && Message.Msg == FTaskbarCreatedMessage) TaskbarCreated();
    TForm::Dispatch(Message);
}

void TForm1::TrayIconMessage(TMessage& Message) {
    if (Message.LParam != WM_LBUTTONDOWN && Message.LParam != WM_RBUTTONDOWN) return;
    const TPoint at = Mouse->CursorPos();
    PopupMenu1->Popup(at.x, at.y);
}

// Adds the icon; a shell that refuses it now (still starting at log-on) announces itself later.
void TForm1::TaskbarCreated() { Shell_NotifyIconA(NIM_ADD, TrayIconData); }
