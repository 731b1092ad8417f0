#pragma once
// What each backend provides to the toolkit's portable parts. Only platform/ includes this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Foreground.h"
#include "platform/Picture.h"
#include "platform/Types.h"

class TApplication;
class TForm;
class TMenuItem;
class TOpenDialog;
class TPopupMenu;
class TTimer;
class TTrayIcon;
struct TNativeWindow;
struct TNativeTimer;
struct TNativeControl;
struct TNativeTrayIcon;
class TWinControl;

namespace native {
TNativeWindow* CreateFormWindow(TForm& form);
void DestroyFormWindow(TNativeWindow* w);
THandle FormHandle(const TNativeWindow* w);
void SetFormBounds(TNativeWindow* w, const TRect& r);
TPoint FormClientOrigin(TNativeWindow* w);
void SetFormVisible(TNativeWindow* w, bool visible);
// The hint window: hidden at once; while inactive it never shows.
void HideHint(TNativeWindow* w);
void SetHintsActive(TNativeWindow* w, bool active);
// The whole window at the form's AlphaBlend (255 opaque), its shape kept; with the form's
// ClickThrough the mouse goes to whatever lies beneath.
void SetFormLayering(TNativeWindow* w);
void InvalidateFormRect(TNativeWindow* w, const TRect& r);
// Draws the rectangle of the form's surface on screen now, without waiting for a paint; false
// when the backend cannot, and the rectangle is then for the next paint.
bool PaintFormRectNow(TNativeWindow* w, const TRect& r);

// The system's own controls: a push button, a radio button, a check box or a text box.
TNativeControl* CreateControl(TWinControl& control, TNativeWindow* parent);
void DestroyControl(TNativeControl* c);
// Hands the control's bounds, visibility, caption or text, font and check state to the system.
void UpdateControl(TNativeControl* c, TWinControl& control);
// The keyboard's control: giving it, and whether it is this one.
void FocusControl(TNativeControl* c);
bool ControlFocused(const TNativeControl* c);
// Runs a modal loop for the shown form until its ModalResult is set; other windows are disabled meanwhile.
void RunModal(TForm& form);
// Centres the form's window on the desktop's work area.
void CenterFormWindow(TNativeWindow* w);

TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs);
void StopTimer(TNativeTimer* t);
// The running timer's countdown again from now, at the interval given.
void RestartTimer(TNativeTimer* t, std::uint32_t intervalMs);
// Milliseconds since some fixed moment, never going back.
std::uint64_t MonotonicNow();

// The icon in the notification area, telling the form's window; presses on it go to the icon's MouseDown.
TNativeTrayIcon* CreateTrayIcon(TTrayIcon& icon, TForm& window);
void DestroyTrayIcon(TNativeTrayIcon* t);
// Hands the icon, with its Hint and Icon, to the shell or takes it back; true when the shell did.
bool AddTrayIcon(TNativeTrayIcon* t);
bool RemoveTrayIcon(TNativeTrayIcon* t);
// The icon's new Hint to the shell, for an icon it has.
bool ModifyTrayIcon(TNativeTrayIcon* t);

// Shows the menu and returns the item chosen, or nullptr; returns once the menu has closed.
TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y);

bool InitializeApplication();  // true when COM was initialised and must be undone
void FinalizeApplication(bool comInitialized);
THandle ApplicationHandle();
void ShowApplicationWindow(const std::string& title);
bool ApplicationWindowVisible();
// True when the window was visible until then.
bool HideApplicationWindow();
THandle ApplicationIcon();
std::string ExeName();
void RunMessageLoop(TApplication& app);
void WakeMessageLoop();
void ProcessMessages();
// The button pressed, as a modal result (mrOk, mrYes, mrNo).
int MessageBox(const std::string& text, const std::string& caption, TMessageKind kind, TMessageButtons buttons);

// The plain colour that a system colour (clBtnFace, clWindowText) stands for; others as given.
TColor SystemColor(TColor c);

// Calls Moved whenever the cursor may have moved, at most once every 20 ms and never while it
// rests; false when the system offers no such event (the caller then polls).
bool WatchCursor(std::function<void()> Moved);
void UnwatchCursor();

TPoint ScreenSize();
TRect DesktopRect();
TPoint CursorPos();
// While on, every move of the mouse is told to Mouse->Moved(), wherever the cursor is and
// whichever window has the keyboard (where the system can tell).
void ReportMouseMoves(bool on);

std::vector<std::uint8_t> LoadResourceBytes(const std::string& name);
// Decodes a PNG or JPEG file whose bytes portable code has read and whose header it has checked,
// Factor times smaller on each side (as TPictureReducer makes it); the bytes may be let go of
// first, and the file read again, so that they and the decoder's frame are never held at once.
// Raises EInvalidGraphic("<name>: <reason>"), the reason in words, for a damaged picture too.
// Alpha is filled only when the picture has its own.
TBitmap DecodePicture(std::vector<std::uint8_t>&& bytes, const std::string& name, TPictureFormat format,
                      std::int32_t factor);

// The busy cursor over the program's windows while Busy, the usual one after.
void ShowBusyCursor(bool busy);

// Mouse capture: every mouse message goes to the window until released.
void SetMouseCapture(TNativeWindow* w, bool capture);
// How far the mouse must move with a button down before it drags rather than clicks.
TPoint DragDistance();
// The work area of every monitor (what the taskbar leaves), the primary one first.
std::vector<TRect> MonitorWorkAreas();
// The dots per inch of the monitor showing most of the rectangle (the nearest, when none does).
std::int32_t MonitorDpi(const TRect& r);
// The whole rectangle of the monitor showing most of r (the nearest, when none does).
TRect MonitorRect(const TRect& r);

// The system's news of the window in front goes to the watch's Changed until stopped.
TNativeForegroundWatch* StartForegroundWatch(TForegroundWatch& watch);
void StopForegroundWatch(TNativeForegroundWatch* w);
// The window in front, or nothing when none is.
std::optional<TForegroundWindow> ForegroundWindow();
TShellState ShellState();

// Shows the system's Open dialog: the full path chosen, or nothing when cancelled.
std::optional<std::string> ExecuteOpenDialog(TOpenDialog& dialog);
// The process's working folder; setting it raises EOSError naming the folder and the system's reason.
std::string WorkingFolder();
void SetWorkingFolder(const std::string& folder);

// Brings a shown form's window to the front, restored first if the system minimised or hid it.
void BringFormToFront(TNativeWindow* w);
// Gives the form the keyboard, its keys arriving as its window's key messages, and takes the
// foreground from the user's window; returns that window (0 when none or the form's own).
THandle ActivateForm(TNativeWindow* w);
// Gives the foreground back to a window ActivateForm returned, if it is still there.
void RestoreForeground(THandle previous);
}  // namespace native
