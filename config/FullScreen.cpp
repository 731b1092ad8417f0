/*
 * The shell's state decides first; otherwise another program's front window must reach or pass all
 * four edges of a monitor rectangle that isn't empty.
 */
#include "config/FullScreen.h"

bool StepsAside(const std::optional<TForegroundWindow>& Front, const TRect& FaceMonitor, TShellState Shell) {
    if (Shell != TShellState::Normal) return true;
    if (!Front || Front->Kind != TWindowKind::wkOther || FaceMonitor.IsEmpty()) return false;
    const TRect& w = Front->Bounds;
    return w.Left <= FaceMonitor.Left && w.Top <= FaceMonitor.Top && w.Right >= FaceMonitor.Right &&
           w.Bottom >= FaceMonitor.Bottom;
}
