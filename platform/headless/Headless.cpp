// What only tests use: setting the machine up, driving it and reading it back.
#include "platform/headless/Headless.h"

#include <filesystem>

#include "platform/Application.h"
#include "platform/headless/State.h"

namespace Headless {

void Reset() {
    Machine& m = M();
    // Windows, timers, tray icons and instances belong to live objects; keep them, reset the rest.
    auto windows = std::move(m.windows);
    auto timers = std::move(m.timers);
    auto trayIcons = std::move(m.trayIcons);
    auto instances = std::move(m.instances);
    auto foregroundWatches = std::move(m.foregroundWatches);
    // Whatever wasn't moved out is reset by this assignment. A new field that live objects rely on
    // must be carried across like the five here.
    m = Machine();
    m.windows = std::move(windows);
    m.timers = std::move(timers);
    m.trayIcons = std::move(trayIcons);
    m.instances = std::move(instances);
    m.foregroundWatches = std::move(foregroundWatches);
}

// A reference to the live log: it grows with later calls and empties on ClearLog or Reset, so copy
// it to compare before and after.
const std::vector<std::string>& Log() { return M().log; }
void ClearLog() { M().log.clear(); }
void SetScreenSize(std::int32_t w, std::int32_t h) {
    M().screen = {w, h};
    // Overwrites the desktop too, so a differing SetDesktopRect must come after this call.
    M().desktop = {0, 0, w, h};
}
void SetDesktopRect(const TRect& r) { M().desktop = r; }
void SetCursorPos(std::int32_t x, std::int32_t y) { M().cursor = {x, y}; }
void MouseMotion(std::int32_t x, std::int32_t y) {
    M().cursor = {x, y};
    // The cursor has already moved, so the program finds the new position at its next read even
    // when it isn't told.
    if (!M().mouseMovesReported) return;
    Deliver([] { Mouse->Moved(); });
    PaintPending();
}
bool MouseMovesReported() { return M().mouseMovesReported; }
std::uint64_t CursorReads() { return M().cursorReads; }
std::uint64_t TimerEvents() { return M().timerEvents; }
void SetWorkAreas(const std::vector<TRect>& areas) { M().workAreas = areas; }
void SetMonitorDpi(std::int32_t dpi) { M().dpi = dpi; }
void SetCursorAvailable(bool available) { M().cursorAvailable = available; }
void SetExeName(const std::string& path) { M().exeName = path; }
std::uint64_t Now() { return M().now; }
void SetTimerLatency(std::uint32_t ms) { M().timerLatency = ms; }

// Runs the clock forward from event to event. With one timer due at 10 every 10 ms and another due
// at 25 every 25, advancing from 0 by 30 fires at 10, 20, 25 and 30.
void AdvanceTime(std::uint32_t ms) {
    Machine& m = M();
    const std::uint64_t end = m.now + ms;
    for (;;) {
        TNativeTimer* next = nullptr;
        // Searched afresh each round, because a handler may start or stop timers. Of two due at
        // the same time, the one earlier in the list goes first.
        for (TNativeTimer* t : m.timers)
            if (t->due <= end && (!next || t->due < next->due)) next = t;
        if (!next) break;
        // The handler sees the time its timer was due, not the end of the advance.
        m.now = next->due;
        // Counted from the due time, so a timer doesn't drift, and moved on before the handler
        // runs, which may delete the timer. Nothing below touches next again.
        next->due += next->interval;
        TTimer* timer = next->timer;
        ++m.timerEvents;
        Deliver([timer] { timer->Fire(); });
        PaintPending();
    }
    m.now = end;
}

void PaintPending() {
    for (auto& [handle, w] : M().windows) {
        if (!w->visible) {
            // A hidden window loses its marks; SetFormVisible marks all of it when it is shown
            // again.
            w->dirty.clear();
            continue;
        }
        // Taken out first, so that what a form invalidates while painting waits for the next call
        // instead of changing the list being walked.
        auto dirty = std::move(w->dirty);
        w->dirty.clear();
        for (const TRect& r : dirty) {
            w->form->PaintRect(r);
            // Widened before multiplying so that a large area can't overflow.
            M().painted += std::uint64_t(r.Width()) * std::uint64_t(r.Height());
        }
    }
}

std::uint64_t PaintedPixels() { return M().painted; }
void ResetPaintedPixels() { M().painted = 0; }

namespace {
// Gives nullptr for a handle no window has. The queries below then answer with a default: not
// visible, empty bounds, no region, opacity 255.
TNativeWindow* Find(THandle wnd) {
    auto it = M().windows.find(wnd);
    return it == M().windows.end() ? nullptr : it->second;
}
}  // namespace

bool WindowVisible(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w && w->visible;
}
void HideWindow(THandle wnd) {
    if (TNativeWindow* w = Find(wnd)) w->visible = false;
}
TRect WindowBounds(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w ? w->bounds : TRect{};
}
const TPixelMask* WindowRegion(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    // Points into the window's own record, so it is good only while the window exists and its
    // shape is left alone.
    return w && w->region ? &*w->region : nullptr;
}
void RefuseShapes(bool refuse) { M().refuseShapes = refuse; }
void RefuseShapesOver(std::size_t points) { M().shapePointLimit = points; }
bool ApplicationWindowVisible() { return M().appVisible; }
std::uint8_t WindowAlpha(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w ? w->alpha : 255;
}
bool WindowClickThrough(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w && w->clickThrough;
}

namespace {
// An event as the message loop delivers it: its error reported, the windows painted afterwards.
void Event(const std::function<void()>& event) {
    Deliver(event);
    PaintPending();
}

// The mouse moves over the form; the hint window follows it.
void Moved(TForm& form, TShiftState shift, std::int32_t x, std::int32_t y) {
    if (const TNativeWindow* w = form.NativeWindow(); w && w->clickThrough) return;  // the window beneath has it
    Event([&] {
        form.MouseMove(shift, x, y);
        // Asked for again, since the form's MouseMove may have destroyed its window.
        if (TNativeWindow* w = form.NativeWindow()) MouseMoved(*w, x, y);
    });
}
}  // namespace

bool Press(TForm& form, TMouseButton button, std::int32_t x, std::int32_t y) {
    const TNativeWindow* w = form.NativeWindow();
    // The right and bottom edges lie outside: a form 100 wide takes x from 0 to 99.
    if (!w || !w->visible || x < 0 || y < 0 || x >= form.Width() || y >= form.Height()) return false;
    if (w->region && !w->region->Contains(x, y)) return false;
    if (w->clickThrough) return false;
    // The press with its button down, and for the right button the context menu that the
    // release brings, at the screen point.
    static constexpr TShiftState down[] = {ssLeft, ssRight, ssMiddle};
    // The table is indexed by the button's value, so it must keep the order of TMouseButton.
    Event([&] { form.MouseDown(button, down[static_cast<int>(button)], x, y); });
    // A form at 100,50 pressed at 10,5 gets its menu at 110,55. The position is read when this
    // event runs, after MouseDown may have moved the form.
    if (button == TMouseButton::mbRight) Event([&] { form.ContextPopup(form.Left() + x, form.Top() + y); });
    return true;
}

void Drag(TForm& form, TPoint press, const std::vector<TPoint>& screenPoints) {
    SetCursorPos(form.Left() + press.x, form.Top() + press.y);
    // A press the window doesn't take ends the drag: no moves and no release follow, but the
    // cursor stays at the press point.
    if (!Press(form, TMouseButton::mbLeft, press.x, press.y)) return;
    // While captured, moves come to the form wherever they are, in its coordinates then.
    for (const TPoint& p : screenPoints) {
        SetCursorPos(p.x, p.y);
        // Converted with the form's position at this moment, since the form may follow the drag.
        // Screen x 150 is 50 in a form at 100; once that has moved to 110, screen x 160 is 50
        // again.
        Moved(form, ssLeft, p.x - form.Left(), p.y - form.Top());
    }
    // Without any moves the button is released where the cursor stands.
    const TPoint end = screenPoints.empty() ? M().cursor : screenPoints.back();
    Event([&] { form.MouseUp(TMouseButton::mbLeft, 0, end.x - form.Left(), end.y - form.Top()); });
}

void MoveMouse(TForm& form, std::int32_t x, std::int32_t y) { Moved(form, 0, x, y); }

void CloseRequest(TForm& form) {
    Event([&] { form.CloseRequest(); });
}

void KeyDown(TForm& form, TKey key) {
    Event([&] { form.KeyDown(key, 0); });
}

void EndSession(TForm& form, bool ending) {
    Event([&] { form.EndSession(ending); });
}

void DisplayChange(TForm& form) {
    Event([&] { form.DisplayChange(); });
}

void SessionLock(TForm& form, bool locked) {
    const TNativeWindow* w = form.NativeWindow();
    if (!w || !w->sessionNotified) return;
    Event([&] { form.SessionLock(locked); });
}

void ContextMenuKey(TForm& form) {
    Event([&] { form.ContextPopupFromKeyboard(); });
}

void SetPopupChoice(std::function<TMenuItem*(TPopupMenu&, TPoint)> choose) { M().popupChoice = std::move(choose); }
void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
    M().messageBoxHook = std::move(hook);
}
void SetModalHandler(std::function<void(TForm&)> handler) { M().modalHandler = std::move(handler); }
void Click(TWinControl& control) {
    Deliver([&] { control.Click(); });
    PaintPending();
}
void TypeText(TEdit& edit, const std::string& text) {
    Deliver([&] {
        // An edit without a system control can't take the keyboard, but its text still changes.
        if (edit.NativeControl()) edit.SetFocus();
        // A MaxLength of 0 sets no limit; with 3, "hello" arrives as "hel".
        edit.UserChanged(edit.MaxLength > 0 ? text.substr(0, std::size_t(edit.MaxLength)) : text);
    });
    PaintPending();
}

namespace {
// What the dialog manager presses for Enter: the focused push button, else the default one.
TButton* EnterButton(const TForm& form) {
    // With nothing focused the cast gives nullptr and the search goes on to the default button.
    // Only a button placed directly on this form counts.
    if (auto* focused = dynamic_cast<TButton*>(M().focused); focused && focused->Parent() == &form) return focused;
    for (TControl* c : form.Controls())
        if (auto* b = dynamic_cast<TButton*>(c); b && b->Default && b->Visible()) return b;
    return nullptr;
}

bool HasFocusedControl(const TForm& form) { return M().focused && M().focused->Parent() == &form; }
}  // namespace

void PressKey(TForm& form, std::uint16_t key, TShiftState shift) {
    Deliver([&] {
        // A key the preview takes goes no further, not even Enter or Escape.
        if (form.PreviewKeyDown(key, shift)) return;
        if (key == vkReturn) {
            // With neither a focused nor a default button, Enter does nothing; it isn't passed to
            // the form's KeyDown.
            if (TButton* b = EnterButton(form)) b->Click();
        } else if (key == vkEscape) {
            form.Close();
        } else if (!HasFocusedControl(form)) {
            form.KeyDown(key, shift);
        }
    });
    PaintPending();
}

// An empty fileName matches whichever file is replaced next; otherwise the failure waits until
// that one is.
void FailNextReplace(const std::string& reason, const std::string& fileName) {
    M().failNextReplace = {fileName, reason};
}
void SetMessageBoxAnswer(int answer) { M().messageBoxAnswer = answer; }
void FailNextDelete(const std::string& reason) { M().failNextDelete = reason; }
void KillAtFileStep(int n) { M().killAtFileStep = n; }
void SetOpenDialogHandler(std::function<std::optional<std::string>(TOpenDialog&)> handler) {
    M().openDialogHandler = std::move(handler);
}
void SetDecodedPicture(const std::string& fileName, TBitmap picture) {
    M().decodedPictures[fileName] = std::move(picture);
}
void FailReads(const std::string& fileName, const std::string& reason) {
    // Made absolute now, because the program may change its working folder before it reads. There
    // is room for one file: a later call replaces the earlier one.
    M().failReads = {std::filesystem::absolute(fileName), reason};
}

}  // namespace Headless
