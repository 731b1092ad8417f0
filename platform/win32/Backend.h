#pragma once
// What the files of the Windows backend share.
#include "platform/win32/Win.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Types.h"
#include "platform/win32/Handles.h"

class TForm;
class TTimer;

// A window message as the form's window procedure sees it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};
struct TNativeTrayIcon;

// A font made for the labels of one form.
struct TLabelFont {
    TFont font;
    TFontHandle handle;
};

struct TNativeWindow {
    TForm* form = nullptr;
    std::vector<TLabelFont> labelFonts;  // outlive the window that draws with them
    TWindowHandle window;
    TWindowHandle tooltip;         // destroyed before the window that owns it
    std::string hint;              // the text under the cursor, kept alive for the tooltip to read
    bool sessionNotified = false;  // registered for the session's lock and unlock
    HDC ownDC = nullptr;           // the window's own (CS_OWNDC), for drawing outside a paint
};

struct TNativeTimer {
    TTimer* timer = nullptr;
    UINT_PTR id = 0;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;  // MonotonicNow's milliseconds
};

struct TNativeControl {
    TWinControl* control = nullptr;
    TFontHandle font;  // outlives the window that draws with it
    TWindowHandle window;
    // What the system's control was last given.
    std::string text;
    std::optional<TFont> fontGiven;
};

namespace win32 {

HINSTANCE Instance();
// The toolkit's timers are times kept here, fired by one system timer set for the earliest:
// the message loop runs it straight, without the system's dispatch to a window procedure;
// other loops dispatch it to the timers' window, which runs it the same way. False for any
// other message.
bool DispatchTimer(const MSG& msg);
// Under Wine a system timer's tick costs server round trips that a wait's timeout does not (a
// fifth of a program that follows the cursor): the message loop waits for the next due time
// itself, and no system timer runs while it does.
bool LoopKeepsTimersTime();
// Waits for a message, or for the next due timer and then fires the timers due (false).
// onlyNew: only a message that came after the last look wakes it.
bool WaitForMessage(bool onlyNew);
void FireDueTimers();
// The system timer fires the timers from here on (the message loop has ended, say).
void StopKeepingTimersTime() noexcept;
// Where the cursor was last read, and whether that was on or near a visible form's window.
void CursorSeen(POINT p);
bool CursorNearOwnWindow();
void FormWindowCreated(HWND wnd);
void FormWindowDestroyed(HWND wnd);
// Around a loop that is not the message loop's (a menu's, a dialog's, a message box's, the
// system's move of a window): the system timer fires the timers there, as it does before the
// message loop runs.
class TForeignLoop {
public:
    TForeignLoop();
    ~TForeignLoop();
    TForeignLoop(const TForeignLoop&) = delete;
    TForeignLoop& operator=(const TForeignLoop&) = delete;

private:
    bool FKept;
};
// The system's own text for an error code, without the line break it ends with.
std::string SystemErrorText(DWORD code);
// Raises EOSError "<what>: <the system's text for GetLastError()>".
[[noreturn]] void ThrowLastError(const std::string& what);

// Registers a window class of this program once; raises EOSError when the system refuses.
void RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HICON icon, HICON smallIcon);

// The application's hidden window, and the window that menus and message boxes belong to:
// the main form's when it has one.
HWND ApplicationWindow();
HWND OwnerWindow();
HICON LargeIcon();

// Gives the foreground back to the window that had it, if it is still there to take it.
void RestoreForeground(HWND previous);
// The foreground window, or the user's window that had it while a menu or a form holds the keyboard.
HWND UsersForeground();
// Gives the form's window the foreground and the keyboard; returns the user's window that had them.
HWND TakeKeyboard(HWND form);
// Holds the keyboard for a window about to open, as after a menu command: a window that closes now
// would otherwise leave it with the window manager, which keeps a new dialog from taking it. Given
// back to previous within two seconds unless a window took it meanwhile.
void KeepKeyboard(HWND previous);
// Gives the foreground and the keyboard back to the user's window, if it is still there.
void ReturnKeyboard(HWND previous);

// Whether the program runs under Wine, and a flag of Wine's own for SetWindowPos that no
// Windows program may pass.
bool UnderWine();
constexpr UINT WineStateChanged = 0x8000;

// While alive (and asked for), windows this thread creates are system DPI aware: the system
// scales them on monitors of another scale. A no-op on systems without per-thread awareness.
class TSystemAwareScope {
public:
    explicit TSystemAwareScope(bool wanted);
    ~TSystemAwareScope();
    TSystemAwareScope(const TSystemAwareScope&) = delete;
    TSystemAwareScope& operator=(const TSystemAwareScope&) = delete;

private:
    void* FPrevious = nullptr;  // the thread's context before, to put back
};

// The thread's other windows, disabled for the life of the object and then enabled again.
class TDisabledWindows {
public:
    explicit TDisabledWindows(HWND modal);
    ~TDisabledWindows();
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

private:
    static BOOL CALLBACK Disable(HWND w, LPARAM self);
    HWND FModal;
    std::vector<HWND> FDisabled;
};

// What the toolkit's own parts (the tray icon, the single instance) take from a form's window
// before the form sees it: one hook per window and message, each with the object that set it.
using TMessageHook = std::function<void(WPARAM wp, LPARAM lp)>;
void SetMessageHook(HWND wnd, UINT msg, const void* owner, TMessageHook hook);
void RemoveMessageHooks(const void* owner);
void RemoveWindowHooks(HWND wnd);
// True when a hook took the message (its result is 0); errors get the default report.
bool MessageHooked(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);

// The notification-area record the tray icon hands the shell, as it stands now.
NOTIFYICONDATAA TrayIconRecord(const TNativeTrayIcon& t);

// Reports an error with the application's default report; nothing may escape into the
// system's frames that called a window procedure.
void ReportException(const std::exception& e) noexcept;
template <class F>
void Guarded(F&& f) noexcept {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(e);
    } catch (...) {
        ReportException(std::runtime_error("Unexpected error of an unknown kind"));
    }
}

// The modifier keys down now: ssShift, ssCtrl, ssAlt.
TShiftState KeyShift();

// A toolkit colour as the system's, system colours (clBtnFace...) resolved.
COLORREF ColorRef(TColor color);
TFontHandle CreateFontFor(const TFont& font);

// Draws the form's labels (the text the system renders) into the device context.
void DrawLabels(TForm& form, HDC dc, const RECT& area);
// A command from one of the form's system controls; false when it is none of theirs.
bool ControlCommand(TForm& form, WPARAM wp, LPARAM lp);
// A slider the user moved: its new position goes to its control.
bool ControlScroll(TForm& form, LPARAM lp);
// Colours for one of the form's system controls (WM_CTLCOLOR...); false when it is none of theirs.
bool ControlColors(TForm& form, TMessage& m);

// The form's tooltip: created with its window, told when the mouse moves.
void CreateHintWindow(TNativeWindow& w);
void MouseMoved(TNativeWindow& w, POINT client);
// Answers the tooltip's request for text; false when the notification is not the tooltip's.
bool HintNotify(TNativeWindow& w, const NMHDR& header, LRESULT& result);

}  // namespace win32
