/*
 * Keeps each form's window as a plain record of bounds, visibility, opacity and areas to repaint,
 * listed by handle in the machine. Nothing is drawn here: showing or invalidating only marks
 * rectangles, which PaintPending later hands to the form.
 */
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace native {

TNativeWindow* CreateFormWindow(TForm& form) {
    auto* w = new TNativeWindow;
    w->form = &form;
    w->handle = M().nextHandle++;
    // Settled once, at creation: a handler assigned to the form later doesn't make SessionLock
    // reach it.
    w->sessionNotified = bool(form.OnSessionLock);
    M().windows[w->handle] = w;
    return w;
}

void DestroyFormWindow(TNativeWindow* w) {
    if (!w) return;
    M().windows.erase(w->handle);
    delete w;
}

THandle FormHandle(const TNativeWindow* w) { return w->handle; }
void SetFormBounds(TNativeWindow* w, const TRect& r) { w->bounds = r; }
TPoint FormClientOrigin(TNativeWindow* w) { return {w->bounds.Left, w->bounds.Top}; }
void SetFormVisible(TNativeWindow* w, bool visible) {
    w->visible = visible;
    // In the window's own coordinates, hence from 0,0. The full rectangle replaces whatever was
    // marked before.
    if (visible) w->dirty = {TRect{0, 0, w->bounds.Width(), w->bounds.Height()}};
}

void SetFormLayering(TNativeWindow* w) {
    w->alpha = w->form->AlphaBlend();
    w->clickThrough = w->form->ClickThrough();
    if (w->clickThrough) w->hint.clear();
}

void BringFormToFront(TNativeWindow* w) {
    Record("BringToFront " + w->form->Caption);
    SetFormVisible(w, true);  // restored if something had hidden it
}

// No other program runs here: a window of the user's stands for the one that had the keyboard.
constexpr THandle UsersWindow = 0x30;

THandle ActivateForm(TNativeWindow* w) {
    Record("Activate " + w->form->Caption);
    return UsersWindow;
}

void RestoreForeground(THandle previous) {
    if (previous) Record(previous == UsersWindow ? "Foreground to the user's window" : "Foreground to another window");
}

bool PaintFormRectNow(TNativeWindow*, const TRect&) { return false; }

void InvalidateFormRect(TNativeWindow* w, const TRect& r) {
    // Merge with what overlaps, as the system's update region would.
    TRect merged = r;
    // Each merge may grow the rectangle into one already passed, so the search starts again. With
    // 0 to 10 and 20 to 30 marked across, adding 5 to 25 grows to 0 to 25, then 0 to 30, leaving
    // one entry. The marked rectangles thus never overlap, and no pixel is counted twice in one
    // paint.
    for (bool again = true; again;) {
        again = false;
        for (auto it = w->dirty.begin(); it != w->dirty.end(); ++it) {
            if (!merged.Intersect(*it).IsEmpty()) {
                merged = merged.Union(*it);
                w->dirty.erase(it);
                again = true;
                // The erase has invalidated the iterator.
                break;
            }
        }
    }
    w->dirty.push_back(merged);
}

}  // namespace native
