#include "platform/Timers.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/Native.h"
#include "platform/qt/Backend.h"

struct TNativeTimer {
    TTimer* timer = nullptr;
    QTimer qtimer;
    bool firing = false;  // a tick whose handler is still busy (its error report open) is skipped
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace native {

// Qt's timers fire in every event loop, the nested ones of menus and dialogs too.
TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs) {
    qt::EnsureApplication();
    auto t = std::make_unique<TNativeTimer>();
    t->timer = &timer;
    t->qtimer.setTimerType(Qt::PreciseTimer);
    TNativeTimer* raw = t.get();
    QObject::connect(&t->qtimer, &QTimer::timeout, [raw] {
        if (raw->firing) return;
        raw->firing = true;
        TTimer* fired = raw->timer;
        // The handler may stop this very timer: then nothing of it is touched afterwards.
        const std::weak_ptr<bool> alive = raw->alive;
        qt::Guarded([fired] { fired->Fire(); });
        if (!alive.expired()) raw->firing = false;
    });
    t->qtimer.start(static_cast<int>(std::min<std::uint32_t>(intervalMs, 0x7FFFFFFF)));
    return t.release();
}

void StopTimer(TNativeTimer* t) { delete t; }

void RestartTimer(TNativeTimer* t, std::uint32_t intervalMs) {
    t->qtimer.start(static_cast<int>(std::min<std::uint32_t>(intervalMs, 0x7FFFFFFF)));
}

std::uint64_t MonotonicNow() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace native
