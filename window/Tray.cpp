#include "platform/SingleInstance.h"
#include "window/Divo.h"

// A press of the left or right button on the icon; the middle one opens nothing.
void TForm1::TrayIcon1MouseDown(TObject*, TMouseButton Button) {
    if (Button == TMouseButton::mbLeft || Button == TMouseButton::mbRight) ShowMenuAtCursor();
}

// The position is the one read as the request is handled.
void TForm1::ShowMenuAtCursor() {
    const TPoint at = Mouse->CursorPos();
    PopupMenu1->Popup(at.x, at.y);
}

// A second start asks where the face is: its menu opens at the cursor.
void TForm1::AnswerLaterStarts(TSingleInstance& Instance) {
    Instance.Answer(*this, [this] { ShowMenuAtCursor(); });
}
