#pragma once
// The headless backend's test controls: what a test sets up and what it can read back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Foreground.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/PixelMask.h"

namespace Headless {

// Back to a fresh machine: screen 1024 x 768, cursor at 0,0, empty log, settings keys, tray
// and auto-start entry.
void Reset();

// Everything the program asked of the system, in order: "MessageBox Caption|Text",
// "Terminate", "Write <file>", "NotifyIcon add|delete", "Popup x,y" ...
const std::vector<std::string>& Log();
void ClearLog();

void SetScreenSize(std::int32_t w, std::int32_t h);
void SetDesktopRect(const TRect& r);
// The monitors' work areas, the primary one first; by default the desktop is one monitor's.
void SetWorkAreas(const std::vector<TRect>& areas);
// The monitors' whole rectangles, the primary one first; by default the desktop is one monitor.
void SetMonitors(const std::vector<TRect>& monitors);
// The window in front (nothing: none is) and the shell's state, as the system reports them;
// after Reset none is in front and the shell's state is Normal.
void SetForeground(const std::optional<TForegroundWindow>& window);
void SetShellState(TShellState state);
// The system tells every enabled foreground watch that the window in front changed or moved.
void ForegroundChanged();
// Whether any foreground watch is enabled.
bool ForegroundWatched();
// The dots per inch every monitor reports; 96 after Reset.
void SetMonitorDpi(std::int32_t dpi);
// The mouse drags the form: a left press at the form point, moves to each screen point, and
// the release there, as the system reports them to a form that captures the mouse.
void Drag(TForm& form, TPoint press, const std::vector<TPoint>& screenPoints);
// The cursor goes to the point as a pen, a touch or another program puts it: nobody is told.
void SetCursorPos(std::int32_t x, std::int32_t y);
// The mouse moves the cursor to the point: while the program asked to hear of the mouse's
// moves, it is told at once.
void MouseMotion(std::int32_t x, std::int32_t y);
bool MouseMovesReported();
// How often the program has read the cursor, and how many timer events woke it, since Reset.
std::uint64_t CursorReads();
std::uint64_t TimerEvents();
// While unavailable, reading the cursor raises the platform's error, as on a locked workstation.
void SetCursorAvailable(bool available);
void SetExeName(const std::string& path);

// Simulated clock: fires due timers in order, painting after each event.
void AdvanceTime(std::uint32_t ms);
std::uint64_t Now();
// Timers started from now on fire their first event this much late, as on a busy system.
void SetTimerLatency(std::uint32_t ms);

// Renders every form's invalidated rectangles; PaintedPixels counts what was rendered.
void PaintPending();
std::uint64_t PaintedPixels();
void ResetPaintedPixels();

bool WindowVisible(THandle wnd);
// The system hides the window behind the program's back (a window manager may).
void HideWindow(THandle wnd);
TRect WindowBounds(THandle wnd);
// The pixels of the shape set on the window, or nullptr when it has none.
const TPixelMask* WindowRegion(THandle wnd);
// While set, the system refuses every window shape, as when it runs short of memory for them.
void RefuseShapes(bool refuse);
// The system refuses shapes of more than this many polygon points in all, as one that can't hold
// a region that complex; a rectangle (4) still goes.
void RefuseShapesOver(std::size_t points);
bool ApplicationWindowVisible();
// The window's constant opacity (255 opaque) and whether the mouse passes through it.
std::uint8_t WindowAlpha(THandle wnd);
bool WindowClickThrough(THandle wnd);

// Mouse presses as the system delivers them: a press outside the window's region goes to
// the window beneath and returns false. A right press also opens the form's popup menu.
bool Press(TForm& form, TMouseButton button, std::int32_t x, std::int32_t y);
// The mouse moves over the form to the point, in form coordinates.
void MoveMouse(TForm& form, std::int32_t x, std::int32_t y);
// What the system asks of or tells the form's window, each with the message loop's error report:
// to close; a key pressed for the window itself; the session's end (asked first and answered
// yes; ending false when the log-off was cancelled); the monitors changed; the menu key or Shift+F10.
void CloseRequest(TForm& form);
void KeyDown(TForm& form, TKey key);
void EndSession(TForm& form, bool ending);
void DisplayChange(TForm& form);
// The session is locked or unlocked: a form is told if its window asked the system to be.
void SessionLock(TForm& form, bool locked);
void ContextMenuKey(TForm& form);
// What the form's hint window shows for where the mouse last moved: empty when nothing.
std::string ShownHint(const TForm& form);

// Chooses the item of an opened popup menu (nullptr: the user clicked elsewhere).
void SetPopupChoice(std::function<TMenuItem*(TPopupMenu& menu, TPoint at)> choose);
// The button the user presses in a box that asks (Yes / No): mrYes or mrNo, mrNo unless set.
void SetMessageBoxAnswer(int answer);
// Runs while a message box is open, as its modal loop would.
void SetMessageBoxHook(std::function<void(const std::string& text, const std::string& caption)> hook);

// Runs while a form is shown modally, standing in for the user; the form closes afterwards.
void SetModalHandler(std::function<void(TForm& form)> handler);
// A click on a system control (a button, a radio button, a check box), with the message loop's error report.
void Click(TWinControl& control);
// The user replaces the box's text (no more than its MaxLength), which takes the keyboard.
void TypeText(TEdit& edit, const std::string& text);
// A key press while the form is shown modally, as its loop delivers it: to OnKeyDown first when
// the form previews keys; then Enter clicks the focused push button or else the default one,
// Escape closes the form; any other key goes to the form's own OnKeyDown when no control has the keyboard.
// Shift holds the modifier keys held down with it.
void PressKey(TForm& form, std::uint16_t key, TShiftState shift = 0);

// Stands for the user in the Open dialog: the full path chosen, or nothing for Cancel. It may
// change the working folder (std::filesystem::current_path), as the system's dialog can. With
// no handler the user cancels.
void SetOpenDialogHandler(std::function<std::optional<std::string>(TOpenDialog& dialog)> handler);

// Whether the shell takes tray icons (one still starting at log-on does not).
void SetTrayIconAccepted(bool accepted);
bool TrayIconPresent();
// The tip of the icon on show; empty when none is.
std::string TrayTip();
// A press of the button on the icon on show; false when there is none to press.
bool ClickTrayIcon(TMouseButton button);
// The shell starts again: it has lost its icons, and announces itself to every tray icon.
void RestartShell();

// Whether the program's own settings key of that vendor and product exists (Application's
// EnsureVendorKey logs "VendorKey created Vendor/Product" when it makes one).
bool VendorKeyExists(const std::string& vendor, const std::string& product);

// The auto-start entry as this machine keeps it, which tests set up and read back. TAutoStart's
// calls go to the log: "AutoStart read", "AutoStart on <program>|<folder>", "AutoStart off".
struct TAutoStartEntry {
    // Where it lives; empty: the system names no place for one.
    std::string Location =
        "C:\\Users\\Divo\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\Blinkwood Divo.LNK";
    bool Present = false;
    std::string Program, Folder;  // what it starts, and in which folder
    // Every call raises this, as when the place can't be looked up (a registry value not text).
    std::string LookupError;
    // On and Target raise this, as when the system's shortcut maker is missing.
    std::string AccessError;
    // On writes nothing and says nothing, as a shortcut saved to a missing folder.
    bool WriteFails = false;
    // Off fails with this reason and keeps the entry.
    std::string OffFails;
};
TAutoStartEntry& AutoStartEntry();

// Where the program keeps its files, as a system that keeps them apart answers; by default the
// Windows rule (the working folder, or the program's when it has the settings file).
void SetProgramFolders(const TProgramFolders& folders);

// The next replacement of a file (of that file, when one is named, as the program names it)
// fails just before the rename, with this reason.
void FailNextReplace(const std::string& reason, const std::string& fileName = "");
// The next DeleteFile fails, leaving the file, with this reason.
void FailNextDelete(const std::string& reason);
// The program is killed at its Nth step on the disk from now on (1: the next), before the step
// is taken: TKilled is thrown, which only a test catches, before starting afresh on the same
// folder. The steps: each DeleteFile and RenameFile; a replacement takes two, its new file
// written beside the old one, then renamed over it. 0 never kills.
struct TKilled {};
void KillAtFileStep(int n);
// Every read of the file, while it exists, fails from now on with this reason (access denied,
// locked by another program), as the system reports it.
void FailReads(const std::string& fileName, const std::string& reason);

// What the system's decoder gives for a PNG or JPEG file of that name (as the program names
// it); without one such files are refused, as no decoder here reads them.
void SetDecodedPicture(const std::string& fileName, TBitmap picture);

// A fresh temporary working folder for the life of the object.
class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::string& Path() const { return FPath; }
    void Write(const std::string& name, const std::string& contents) const;
    void Write(const std::string& name, const std::vector<std::uint8_t>& contents) const;
    std::string Read(const std::string& name) const;

private:
    std::string FPath, FPrevious;
};

}  // namespace Headless
