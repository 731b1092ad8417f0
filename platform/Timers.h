#pragma once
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
