/*
 * Checks when the face should step aside for what is in front, by passing StepsAside plain values:
 * the foreground window if there is one, the rectangle of the face's monitor and the state the
 * shell reports. No real window is needed. Either of two grounds is enough, the window or the
 * shell's word.
 */
#include <gtest/gtest.h>

#include "config/FullScreen.h"

namespace {

// A window counts only if its kind is wkOther and it reaches all four edges of the monitor; going
// beyond them is fine, one pixel short is not, so 1023 on the right fails against 1024. The states
// Busy, FullScreenGame and Presentation decide without regard to the window, even when it is
// small, our own or absent.
TEST(StepsAside, AnotherProgramsWindowCoveringTheFacesWholeMonitorOrTheShellsWord) {
    const TRect monitor{0, 0, 1024, 768};  // the face's; another lies right of it, 1024 to 2048
    using K = TWindowKind;
    using S = TShellState;
    const struct {
        const char* what;
        std::optional<TForegroundWindow> front;
        TShellState shell;
        bool aside;
    } cases[] = {
        {"nothing in front", std::nullopt, S::Normal, false},
        {"the monitor exactly", TForegroundWindow{monitor, K::wkOther}, S::Normal, true},
        {"beyond every edge", TForegroundWindow{{-8, -8, 1032, 776}, K::wkOther}, S::Normal, true},
        {"both monitors", TForegroundWindow{{0, 0, 2048, 768}, K::wkOther}, S::Normal, true},
        {"a pixel short on the left", TForegroundWindow{{1, 0, 1024, 768}, K::wkOther}, S::Normal, false},
        {"a pixel short at the top", TForegroundWindow{{0, 1, 1024, 768}, K::wkOther}, S::Normal, false},
        {"a pixel short on the right", TForegroundWindow{{0, 0, 1023, 768}, K::wkOther}, S::Normal, false},
        {"a pixel short at the bottom", TForegroundWindow{{0, 0, 1024, 767}, K::wkOther}, S::Normal, false},
        {"maximised above the taskbar", TForegroundWindow{{0, 0, 1024, 728}, K::wkOther}, S::Normal, false},
        {"the other monitor's", TForegroundWindow{{1024, 0, 2048, 768}, K::wkOther}, S::Normal, false},
        {"a minimised window", TForegroundWindow{{-32000, -32000, -31840, -31976}, K::wkOther}, S::Normal, false},
        {"the desktop", TForegroundWindow{monitor, K::wkDesktop}, S::Normal, false},
        {"the shell's", TForegroundWindow{monitor, K::wkShell}, S::Normal, false},
        {"our own", TForegroundWindow{{-8, -8, 1032, 776}, K::wkOwn}, S::Normal, false},
        {"busy, nothing in front", std::nullopt, S::Busy, true},
        {"a full-screen game", TForegroundWindow{{0, 0, 300, 200}, K::wkOther}, S::FullScreenGame, true},
        {"presentation mode, the desktop in front", TForegroundWindow{monitor, K::wkDesktop}, S::Presentation, true},
        {"busy, our own in front", TForegroundWindow{{0, 0, 300, 200}, K::wkOwn}, S::Busy, true},
    };
    for (const auto& c : cases) EXPECT_EQ(StepsAside(c.front, monitor, c.shell), c.aside) << c.what;
}

}  // namespace
