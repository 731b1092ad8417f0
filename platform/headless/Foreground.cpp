/*
 * Keeps the list of running foreground watches and notifies them on a test's command. The setters
 * only store what the program will read; no watch hears of it until ForegroundChanged runs, so the
 * state is set first.
 */
#include "platform/Foreground.h"

#include <algorithm>
#include <vector>

#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace native {

TNativeForegroundWatch* StartForegroundWatch(TForegroundWatch& watch) {
    auto* w = new TNativeForegroundWatch{&watch};
    M().foregroundWatches.push_back(w);
    return w;
}

void StopForegroundWatch(TNativeForegroundWatch* w) {
    if (!w) return;
    std::erase(M().foregroundWatches, w);
    delete w;
}

std::optional<TForegroundWindow> ForegroundWindow() { return M().foreground; }
TShellState ShellState() { return M().shellState; }

}  // namespace native

namespace Headless {

void SetMonitors(const std::vector<TRect>& monitors) { M().monitors = monitors; }
void SetForeground(const std::optional<TForegroundWindow>& window) { M().foreground = window; }
void SetShellState(TShellState state) { M().shellState = state; }
bool ForegroundWatched() { return !M().foregroundWatches.empty(); }

void ForegroundChanged() {
    // A handler may stop its own watch, or another's.
    for (TNativeForegroundWatch* w : std::vector<TNativeForegroundWatch*>(M().foregroundWatches)) {
        // The loop walks a copy of the list, where a stopped watch is a deleted object; only a
        // pointer still on the live list may be followed.
        if (std::find(M().foregroundWatches.begin(), M().foregroundWatches.end(), w) == M().foregroundWatches.end())
            continue;
        // Fetched beforehand, since Changed may delete w.
        TForegroundWatch* watch = w->watch;
        Deliver([watch] { watch->Changed(); });
        PaintPending();
    }
}

}  // namespace Headless
