#pragma once
#include <optional>

#include "platform/Foreground.h"
#include "platform/Types.h"

// Whether the face steps aside: another program's window in front covers the whole monitor the
// face is on, or the shell says that a full-screen program, a full-screen game or a presentation
// holds the user. The desktop, the shell's windows and the program's own never count.
bool StepsAside(const std::optional<TForegroundWindow>& Front, const TRect& FaceMonitor, TShellState Shell);
