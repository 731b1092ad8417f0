#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Controls.h"
#include "platform/Keys.h"
#include "platform/Surface.h"

class TPopupMenu;
struct TWindowShape;
struct TNativeWindow;  // the backend's window
struct TNativeWindowDeleter {
    void operator()(TNativeWindow* w) const;
};

enum class TBorderStyle { bsNone, bsDialog };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDefault, poDesigned, poDesktopCenter };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// The monitor's new dots per inch, and the bounds the system suggests for it.
using TDpiChangeEvent = std::function<void(TObject* Sender, int Dpi, const TRect& Suggested)>;
using TSessionLockEvent = std::function<void(TObject* Sender, bool Locked)>;

// Adds a rectangle to repaint to a list of them, joined with one it overlaps or lies near when
// the join covers few more pixels than the two apart: one call to the system instead of two.
void GatherPaintRect(std::vector<TRect>& Rects, const TRect& r);

class TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TBorderStyle BorderStyle = TBorderStyle::bsNone;
    TFormStyle FormStyle = TFormStyle::fsNormal;
    TColor Color = clBtnFace;
    std::string Caption;
    TPosition Position = TPosition::poDefault;
    bool Scaled = false;
    TPopupMenu* PopupMenu = nullptr;
    TNotifyEvent OnCreate, OnShow;
    TCloseEvent OnClose;
    TMouseEvent OnMouseDown;
    // The form's own mouse events: while the mouse is captured they come from anywhere on screen.
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnCaptureLost;  // another window took the mouse
    TKeyEvent OnKeyDown;
    // Keys for the form's controls go to OnKeyDown first; a Key set to 0 there never reaches them.
    bool KeyPreview = false;
    TNotifyEvent OnEndSession;     // the user logs off or shuts down: there is little time
    TNotifyEvent OnDisplayChange;  // monitors or resolution changed
    TDpiChangeEvent OnDpiChange;   // the window moved to a monitor of another scale
    TNotifyEvent OnBoundsChange;   // the program moved or resized the form
    // The user's session was locked or unlocked; the system tells only a form that had the
    // handler when its window was made.
    TSessionLockEvent OnSessionLock;

    std::int32_t Left() const { return FBounds.Left; }
    std::int32_t Top() const { return FBounds.Top; }
    std::int32_t Width() const { return FBounds.Width(); }
    std::int32_t Height() const { return FBounds.Height(); }
    TRect BoundsRect() const { return FBounds; }
    void SetLeft(std::int32_t v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(std::int32_t v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(std::int32_t v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(std::int32_t v) { SetBounds(Left(), Top(), Width(), v); }
    void SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h);

    bool Visible() const { return FVisible; }
    void Show();
    void Hide();
    // Runs OnClose; the main form's close then ends the application, another's hides it.
    void Close();
    // Shows the form and dispatches messages until ModalResult is set (or it is closed), then hides it.
    // Asked again while open (from the tray menu, say), it brings the form to the front, restored
    // if the system had minimised or hidden it, and returns mrNone at once.
    int ShowModal();
    // The keyboard for a form that never takes it on a click (the face): Activate gives it the
    // keys (as key messages to its window) and remembers the window that had them;
    // ReturnForeground gives that window the foreground and the keyboard back, if it is still there.
    void Activate();
    void ReturnForeground();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int v) { FModalResult = v; }
    void SetClientSize(std::int32_t w, std::int32_t h) { SetBounds(Left(), Top(), w, h); }

    // Every pixel of the controls drawn as a Scale x Scale block of the window (1 to 4): the
    // controls' bounds, their painting and their mouse events are in picture pixels, the form's
    // bounds, its own mouse events and its shape in window pixels.
    std::int32_t PixelScale() const { return FPixelScale; }
    void SetPixelScale(std::int32_t Scale);

    // What the modal loop does with a key press for the form or one of its controls before the
    // dialog keys (Enter, Escape) and the control see it: true when OnKeyDown swallowed it.
    bool PreviewKeyDown(TKey& Key, TShiftState Shift);

    // The window drawn at this opacity, 255 opaque, its shape kept.
    std::uint8_t AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(std::uint8_t Alpha);
    // While set, the window takes no mouse: presses and moves go to the window beneath.
    bool ClickThrough() const { return FClickThrough; }
    void SetClickThrough(bool Through);

    // The controls' hints: hidden at once, or none shown until they are active again.
    void HideHint();
    void SetHintsActive(bool Active);

    // Every mouse event goes to this form until released, wherever the cursor is.
    void SetMouseCapture(bool Capture);

    // The name of the window class the system creates the form's window with.
    std::string WindowClassName = "BlinkwoodDivoForm";

    // The system window, created on first demand.
    THandle Handle();
    // Where the client area's top-left corner is on the screen (a dialog's frame lies around it).
    TPoint ClientOrigin();
    bool HandleAllocated() const { return FWindow != nullptr; }
    // Cuts the window to the shape, redrawn at once: from then on only the shape is drawn and
    // takes the mouse. False when the system refuses it; the window then keeps the shape it had.
    bool SetShape(const TWindowShape& Shape);

    // Runs OnCreate, reporting an error with the application's default report.
    void DoCreate();

    // Painting: the back buffer, what needs repainting (in picture pixels), and rendering a part
    // of it (in window pixels).
    const TSurface& Surface() const { return FSurface; }
    void InvalidateRect(const TRect& r);
    void PaintRect(const TRect& r);
    // While one lives, what the controls invalidate is gathered, and drawn on screen when the
    // last one ends where the backend can, without the system's paint round trip: for changes
    // made many times a second. Nearby changes (both pupils) go to the screen as one rectangle.
    class TPaintAtOnce {
    public:
        explicit TPaintAtOnce(TForm& Form) : FForm(Form) { ++FForm.FPaintAtOnce; }
        ~TPaintAtOnce() {
            if (--FForm.FPaintAtOnce == 0) FForm.PaintGathered();
        }
        TPaintAtOnce(const TPaintAtOnce&) = delete;
        TPaintAtOnce& operator=(const TPaintAtOnce&) = delete;

    private:
        TForm& FForm;
    };
    const std::vector<TControl*>& Controls() const { return FControls; }

    // What the backend reports from the mouse, in form coordinates (while the mouse is captured,
    // from anywhere on screen). A double click comes as a press.
    void MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
    void MouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
    void CaptureLost();  // another window took the mouse
    // The context menu, asked for at a screen point or from the keyboard (then at the cursor).
    void ContextPopup(std::int32_t screenX, std::int32_t screenY);
    void ContextPopupFromKeyboard();
    // The user or the system asks the window to close (its close box, Alt+F4).
    void CloseRequest();
    // A key for the form's own window: true when OnKeyDown swallowed it (set it to 0), and then
    // the backend does nothing more with it.
    bool KeyDown(TKey& Key, TShiftState Shift);
    // The session's end: the backend has answered the system's question yes; ending is false
    // when the log-off was cancelled after all.
    void EndSession(bool Ending);
    void DisplayChange();
    void SessionLock(bool Locked);
    void DpiChange(int Dpi, const TRect& Suggested);
    // At a point of the window.
    TControl* ControlAt(std::int32_t x, std::int32_t y) const;
    std::string HintAt(std::int32_t x, std::int32_t y) const;

    TNativeWindow* NativeWindow() const { return FWindow.get(); }

private:
    friend class TControl;
    void AddControl(TControl* c) { FControls.push_back(c); }
    void RemoveControl(TControl* c);

    TRect FBounds{0, 0, 0, 0};
    bool FVisible = false;
    int FModalResult = 0;
    bool FModal = false;
    THandle FPreviousForeground = 0;  // the window that had the keyboard before Activate
    std::vector<TControl*> FControls;
    TSurface FSurface;
    std::int32_t FPixelScale = 1;
    std::uint8_t FAlphaBlend = 255;
    bool FClickThrough = false;
    TSurface FPicture;  // the controls at 1x, for a larger scale
    int FPaintAtOnce = 0;
    std::vector<TRect> FGathered;  // while painting at once, in window pixels
    void PaintGathered() noexcept;
    void InvalidateWindow();
    std::unique_ptr<TNativeWindow, TNativeWindowDeleter> FWindow;
};
