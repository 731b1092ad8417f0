#pragma once
#include <memory>

#include "platform/Component.h"

// Whose the window in front is: the desktop and the shell's own windows (the taskbar) are
// told apart from the program's own and from every other program's.
enum class TWindowKind { wkOther, wkOwn, wkDesktop, wkShell };

struct TForegroundWindow {
    TRect Bounds;  // the whole window, in screen coordinates
    TWindowKind Kind = TWindowKind::wkOther;
};

// What the shell says of the user: a full-screen program runs (Busy), a game holds the screen
// in full-screen Direct3D, or presentation mode is on; else Normal.
enum class TShellState { Normal, Busy, FullScreenGame, Presentation };

struct TNativeForegroundWatch;
struct TNativeForegroundWatchDeleter {
    void operator()(TNativeForegroundWatch* w) const;
};

// While Enabled, OnChange hears that another window came to the front, or that the one in
// front moved or changed size. The system may say so more often than that, never less, but for
// a program that ends without a word.
class TForegroundWatch : public TComponent {
public:
    explicit TForegroundWatch(TComponent* AOwner) : TComponent(AOwner) {}
    ~TForegroundWatch() override;
    bool Enabled() const { return FNative != nullptr; }
    void SetEnabled(bool v);
    TNotifyEvent OnChange;

    // What the backend reports.
    void Changed();

private:
    std::unique_ptr<TNativeForegroundWatch, TNativeForegroundWatchDeleter> FNative;
};
