#include "platform/Timers.h"

#include "platform/Native.h"

void TNativeTimerDeleter::operator()(TNativeTimer* t) const { native::StopTimer(t); }

TTimer::~TTimer() { FNative.reset(); }

void TTimer::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Update();
}

void TTimer::SetInterval(std::uint32_t ms) {
    if (ms == FInterval) return;
    FInterval = ms;
    Update();
}

void TTimer::Update() {
    FNative.reset();
    if (FEnabled && FInterval > 0 && FOnTimer) FNative.reset(native::StartTimer(*this, FInterval));
}

void TTimer::Fire() {
    if (FEnabled && FOnTimer) FOnTimer(this);
}

void TTimer::SetOnTimer(TNotifyEvent e) {
    FOnTimer = std::move(e);
    Update();
}
