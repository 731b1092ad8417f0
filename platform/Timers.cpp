#include "platform/Timers.h"

#include <algorithm>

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

void TTimer::Start(std::uint32_t ms) {
    FInterval = ms;
    FEnabled = true;
    Update();
}

void TTimer::Update() {
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        FNative.reset();
    else if (FNative)
        native::RestartTimer(FNative.get(), FInterval);
    else
        FNative.reset(native::StartTimer(*this, FInterval));
}

void TTimer::Fire() {
    if (FEnabled && FOnTimer) FOnTimer(this);
}

void TTimer::SetOnTimer(TNotifyEvent e) {
    FOnTimer = std::move(e);
    Update();
}

std::uint64_t MonotonicNow() { return native::MonotonicNow(); }

TDeadline::TDeadline(TComponent* AOwner) : TComponent(AOwner), FTimer(Create<TTimer>(this)) {
    FTimer->SetEnabled(false);
    FTimer->SetOnTimer([this](TObject*) { Expired(); });
}

void TDeadline::Arm(std::uint64_t AtMs) {
    FArmed = true;
    FDue = AtMs;
    const std::uint64_t now = MonotonicNow();
    // A system timer's interval is 32 bits: a moment beyond it is reached in steps.
    const std::uint64_t wait = std::clamp<std::uint64_t>(AtMs > now ? AtMs - now : 1, 1, 0x7FFFFFFF);
    FTimer->Start(static_cast<std::uint32_t>(wait));
}

void TDeadline::Disarm() {
    FArmed = false;
    FTimer->SetEnabled(false);
}

void TDeadline::Expired() {
    if (!FArmed) return;
    // The system's timer may come a little early (its clock is coarser): wait on for the rest.
    if (MonotonicNow() < FDue) {
        Arm(FDue);
        return;
    }
    FArmed = false;
    // A handler that arms it again sets the system's timer anew in place; otherwise it stops,
    // even when the handler fails.
    struct TStopUnlessArmed {
        TDeadline& Deadline;
        ~TStopUnlessArmed() {
            if (!Deadline.FArmed) Deadline.FTimer->SetEnabled(false);
        }
    } stop{*this};
    if (OnTimer) OnTimer(this);
}
