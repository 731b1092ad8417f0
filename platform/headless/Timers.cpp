#include "platform/Timers.h"

#include "platform/Native.h"
#include "platform/headless/State.h"

using namespace Headless;

namespace native {

TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs) {
    auto* t = new TNativeTimer{&timer, intervalMs, M().now + intervalMs + M().timerLatency};
    M().timers.push_back(t);
    return t;
}

void RestartTimer(TNativeTimer* t, std::uint32_t intervalMs) {
    // Last among the timers due at the same moment, as a timer started anew.
    std::erase(M().timers, t);
    t->interval = intervalMs;
    t->due = M().now + intervalMs + M().timerLatency;
    M().timers.push_back(t);
}

void StopTimer(TNativeTimer* t) {
    if (!t) return;
    std::erase(M().timers, t);
    delete t;
}

std::uint64_t MonotonicNow() { return M().now; }

}  // namespace native
