#pragma once
#include <cstdint>

#include "platform/Component.h"

struct TNativeTimer;
struct TNativeTimerDeleter {
    void operator()(TNativeTimer* t) const;
};

// Periodic OnTimer events on the user-interface thread while Enabled.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner) : TComponent(AOwner) {}
    ~TTimer() override;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    std::uint32_t Interval() const { return FInterval; }
    void SetInterval(std::uint32_t ms);
    // Enabled, at that interval, its countdown from now whatever it was.
    void Start(std::uint32_t ms);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent e);
    void Fire();

private:
    void Update();
    bool FEnabled = true;
    std::uint32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    std::unique_ptr<TNativeTimer, TNativeTimerDeleter> FNative;
};

// Milliseconds of the system's monotonic clock (on the headless machine, its simulated one).
std::uint64_t MonotonicNow();

// One OnTimer event at a moment of MonotonicNow, then none until armed again; like TTimer's,
// it comes through the message loop, inside every modal loop too. A moment already past fires
// as soon as may be.
class TDeadline : public TComponent {
public:
    explicit TDeadline(TComponent* AOwner);
    void Arm(std::uint64_t AtMs);
    void Disarm();
    bool Armed() const { return FArmed; }
    std::uint64_t Due() const { return FDue; }
    TNotifyEvent OnTimer;

private:
    void Expired();
    TTimer* FTimer;
    bool FArmed = false;
    std::uint64_t FDue = 0;
};
