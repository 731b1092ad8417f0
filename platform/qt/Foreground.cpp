#include "platform/Foreground.h"

#include "platform/Native.h"

// Not built on Linux yet: nothing reports the window in front, so the face never steps aside.
namespace native {

TNativeForegroundWatch* StartForegroundWatch(TForegroundWatch&) { return nullptr; }
void StopForegroundWatch(TNativeForegroundWatch*) {}
std::optional<TForegroundWindow> ForegroundWindow() { return std::nullopt; }
TShellState ShellState() { return TShellState::Normal; }

}  // namespace native
