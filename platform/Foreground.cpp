/*
 * Turns the native foreground watch on and off by creating or dropping its handle, whose presence
 * is the enabled state, and passes reports on to OnChange.
 */
#include "platform/Foreground.h"

#include "platform/Native.h"

void TNativeForegroundWatchDeleter::operator()(TNativeForegroundWatch* w) const { native::StopForegroundWatch(w); }

TForegroundWatch::~TForegroundWatch() { FNative.reset(); }

void TForegroundWatch::SetEnabled(bool v) {
    if (v == Enabled()) return;
    if (v)
        FNative.reset(native::StartForegroundWatch(*this));
    else
        FNative.reset();
}

void TForegroundWatch::Changed() {
    if (FNative && OnChange) OnChange(this);
}
