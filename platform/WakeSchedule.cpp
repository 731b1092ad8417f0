/*
 * Picks the earliest of the pending wake times, or Nothing when the face is hidden or nothing is
 * due.
 */
#include "platform/WakeSchedule.h"

TWake NextWake(const TWakeState& s) {
    if (s.Hidden) return {};
    TWake next;
    const auto consider = [&next](TWakeFor what, std::uint64_t at) {
        if (next.What == TWakeFor::Nothing || at < next.At) next = {what, at};
    };
    // At Now = 5000, a cursor still for 999 ms gives 5020, for 1000 ms 5250.
    if (s.CursorStillFor)
        consider(TWakeFor::Cursor, s.Now + (CursorResting(*s.CursorStillFor) ? RestingCheckMs : CursorPaceMs));
    if (s.ExpressionDue) consider(TWakeFor::Expression, *s.ExpressionDue);
    if (s.BlinkDue) consider(TWakeFor::Blink, *s.BlinkDue);
    return next;
}
