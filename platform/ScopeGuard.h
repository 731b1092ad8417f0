#pragma once
#include <utility>

// Runs its function when the scope ends, however it ends, unless released first.
template <class F>
class TScopeGuard {
public:
    explicit TScopeGuard(F f) : FRun(std::move(f)) {}
    ~TScopeGuard() {
        if (FArmed) FRun();
    }
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    void Release() { FArmed = false; }

private:
    F FRun;
    bool FArmed = true;
};
