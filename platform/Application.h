#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Foreground.h"
#include "platform/Forms.h"
#include "platform/Timers.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the application: COM for the user-interface thread among other things.
    void Initialize();
    template <class T>
    void CreateForm(T*& Reference) {
        T* form = TComponent::Create<T>(this);
        Reference = form;
        if (!MainForm) MainForm = form;
        form->DoCreate();
    }
    // Shows the main form, then dispatches messages until a terminate request arrives.
    void Run();
    // Posts a terminate request; it takes effect when control is back in the message loop.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();

    // The system's plain box with one OK button.
    int MessageBox(const std::string& Text, const std::string& Caption);
    // The button pressed, as a modal result: mrOk, mrYes or mrNo.
    int MessageBox(const std::string& Text, const std::string& Caption, TMessageKind Kind, TMessageButtons Buttons);
    void ShowException(const std::exception& E);
    // Reports the exception being handled; for use inside a catch block.
    void HandleException();

    // Hides the application's own window, which carries the program's taskbar button; true
    // when it was visible until then.
    bool HideTaskbarButton();
    THandle Handle() const;
    THandle Icon() const;
    std::string ExeName() const;
    // Makes sure the program's own key among the user's settings in the system exists, creating
    // it when missing; a failure goes unreported. Nothing is kept in it.
    void EnsureVendorKey(const std::string& Vendor, const std::string& Product);
    std::string Title = "Blinkwood Divo";
    TForm* MainForm = nullptr;

private:
    bool FTerminated = false;
    bool FComInitialized = false;
};

class TScreen {
public:
    std::int32_t Width() const;
    std::int32_t Height() const;
    // The rectangle of all monitors together, in screen coordinates.
    TRect DesktopRect() const;
    // Each monitor's work area (what the taskbar leaves free), the primary one first.
    std::vector<TRect> WorkAreas() const;
    // The dots per inch of the monitor showing most of r, 96 at 100 %.
    std::int32_t DpiAt(const TRect& r) const;
    // The whole rectangle of the monitor showing most of r, the nearest when none does.
    TRect MonitorRect(const TRect& r) const;
    // The window in front, or nothing when none is.
    std::optional<TForegroundWindow> Foreground() const;
    TShellState ShellState() const;
};

// While one lives the cursor shows that the program is busy; nested ones keep it so until the
// outermost goes.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

class TMouse {
public:
    ~TMouse();
    // Raises EOSError when the system cannot report the cursor (a locked workstation, say).
    TPoint CursorPos() const;
    // The cursor, or nothing when the system cannot report it: nothing to report to the user.
    std::optional<TPoint> TryCursorPos() const;
    // How far the mouse must move with a button down before a press becomes a drag.
    TPoint DragDistance() const;

    // Where the cursor was last seen; nothing before it has been.
    std::optional<TPoint> LastCursorPos() const { return FLast; }
    // While a watch lives its handler hears each new position of the cursor, wherever on the
    // screen (a cursor the system cannot report is skipped): the system tells when it moves,
    // or else it is asked every 20 ms while the cursor moves, and once it has rested a second
    // every 250 ms, the system then reporting the mouse's first move at once where it can.
    class TWatch {
    public:
        TWatch() = default;
        TWatch(TWatch&& Other) noexcept : FId(std::exchange(Other.FId, 0)) {}
        TWatch& operator=(TWatch&& Other) noexcept;
        ~TWatch();

    private:
        friend class TMouse;
        explicit TWatch(std::uint32_t Id) : FId(Id) {}
        std::uint32_t FId = 0;
    };
    [[nodiscard]] TWatch WatchMoves(std::function<void(TPoint)> OnMove);
    // Reads the cursor now rather than at the next poll, telling the watches when it moved:
    // the cursor, or nothing when the system cannot report it.
    std::optional<TPoint> Poll();
    // The system reports that the mouse moved: the cursor is read at once and at the 20 ms pace.
    void Moved();
    // Whether the system is asked to report the mouse's moves, as it is while the cursor rests.
    bool MovesReported() const { return FMovesReported; }

private:
    void Unwatch(std::uint32_t Id);
    // The poll's pace and the system's reports, by how long the cursor has been still.
    void Pace();
    void ReportMoves(bool Report);
    std::optional<TPoint> FLast;
    std::uint64_t FLastMove = 0;  // when the cursor was last seen somewhere new, in MonotonicNow's ms
    bool FMovesReported = false;
    std::uint32_t FNextId = 1;
    std::vector<std::pair<std::uint32_t, std::function<void(TPoint)>>> FWatches;
    std::unique_ptr<TTimer> FPoll;
    bool FTold = false;  // the system tells of moves: no poll
};

extern TApplication* Application;
extern TScreen* Screen;
extern TMouse* Mouse;

// The plain message dialog: the application's title as caption, one OK button.
void ShowMessage(const std::string& Text);
