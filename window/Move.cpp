#include <cstdlib>
#include <optional>

#include "config/Placement.h"
#include "window/Divo.h"

void TForm1::Move1Click(TObject*) {
    GrabOffset = {Width() / 2, Height() / 2};
    MoveStart = {Left(), Top()};
    MoveTimer->SetEnabled(true);
    UpdateHints();
    Activate();  // a deliberate step: the face may take the keyboard, for Escape
}

void TForm1::MoveTimerTimer(TObject*) {
    // A locked workstation hides the cursor: the face waits where it is, without a word.
    const std::optional<TPoint> cursor = Mouse->Poll();
    if (!cursor) return;
    SetTop(cursor->y - GrabOffset.y);
    SetLeft(cursor->x - GrabOffset.x);
}

void TForm1::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (MoveTimer->Enabled()) {
        EndMoveMode();
        return;
    }
    if (Button != TMouseButton::mbLeft) return;
    const std::optional<TPoint> cursor = Mouse->Poll();
    if (!cursor) return;  // no cursor to follow
    FDrag = {true, false, *cursor, {Left(), Top()}};
    SetMouseCapture(true);
}

void TForm1::FormMouseMove(TObject*, TShiftState, int, int) {
    // Moves over another program's window come without the button's flag (Wine): only the
    // release or a lost capture ends a drag. The cursor is read now rather than at the next
    // poll, and its news reaches FollowDrag.
    if (FDrag.Pressed) Mouse->Poll();
}

// From every new position of the cursor, not only from moves over the face: a quick flick
// leaves the face before it moves, and then the system tells it nothing until the cursor is
// back over it.
void TForm1::FollowDrag(TPoint Cursor) {
    const std::int64_t dx = std::int64_t(Cursor.x) - FDrag.Cursor.x, dy = std::int64_t(Cursor.y) - FDrag.Cursor.y;
    const TPoint slack = Mouse->DragDistance();
    // Within the drag distance the press is still a click.
    if (!FDrag.Dragging && std::llabs(dx) <= slack.x && std::llabs(dy) <= slack.y) return;
    if (!FDrag.Dragging) {
        FDrag.Dragging = true;
        UpdateHints();
    }
    SetBounds(static_cast<std::int32_t>(FDrag.Window.x + dx), static_cast<std::int32_t>(FDrag.Window.y + dy), Width(),
              Height());
}

void TForm1::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { EndDrag(); }

void TForm1::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key != vkEscape || !MoveTimer->Enabled()) return;
    // Escape puts the face back where move mode found it.
    MoveTimer->SetEnabled(false);
    UpdateHints();
    SetBounds(MoveStart.x, MoveStart.y, Width(), Height());
    EndMoveMode();
    Key = 0;
}

void TForm1::EndMoveMode() {
    MoveTimer->SetEnabled(false);
    UpdateHints();
    KeepOnScreenNow();
    if (FSizePending) ApplySize();
    ReturnForeground();
}

void TForm1::EndDrag() {
    if (!FDrag.Pressed) return;
    const bool dragged = FDrag.Dragging;
    FDrag = {};
    UpdateHints();
    SetMouseCapture(false);
    if (dragged) KeepOnScreenNow();
    if (FSizePending) ApplySize();
}

void TForm1::UpdateHints() {
    ApplyLayering();
    SetHintsActive(!FDrag.Dragging && !MoveTimer->Enabled() && !ClickThroughChosen);
}

void TForm1::KeepOnScreenNow() {
    const TPoint at = KeepOnScreen(BoundsRect(), Screen->WorkAreas());
    SetBounds(at.x, at.y, Width(), Height());
}

void TForm1::FormDisplayChange(TObject*) {
    KeepOnScreenNow();
    CheckFullScreen();
}
