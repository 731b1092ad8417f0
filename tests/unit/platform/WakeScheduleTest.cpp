// What wakes the program next, and when.
#include <gtest/gtest.h>

#include <optional>

#include "platform/WakeSchedule.h"

namespace {

// Well above zero, so that the late step at Now - 30 doesn't wrap round in unsigned arithmetic.
constexpr std::uint64_t Now = 100000;
const std::optional<std::uint64_t> None;

// The cursor is looked at again after 20 ms until it has been still for 1000 ms, then after 250
// ms: 980 gives Now + 20 and 1000 gives Now + 250. The earliest of the three moments wins; at a
// tie the cursor goes before the expression and the expression before the blink.
TEST(WakeSchedule, WhatIsDueNextAndWhen) {
    const struct {
        const char* name;
        bool hidden;
        // Empty means that nothing of the kind is watched or due, which differs from 0, a cursor
        // that has just moved.
        std::optional<std::uint64_t> stillFor, expression, blink;
        // Left as {} when nothing is to wake the program, which is also what hiding gives however
        // much is due.
        TWake expected;
    } cases[] = {
        {"moving", false, 0, None, None, {TWakeFor::Cursor, Now + 20}},
        {"resting 0.5 s", false, 500, None, None, {TWakeFor::Cursor, Now + 20}},
        {"resting 0.98 s", false, 980, None, None, {TWakeFor::Cursor, Now + 20}},
        {"resting 1 s", false, 1000, None, None, {TWakeFor::Cursor, Now + 250}},
        {"resting 10 s", false, 10000, None, None, {TWakeFor::Cursor, Now + 250}},
        {"a blink due before the check", false, 10000, Now + 3000, Now + 40, {TWakeFor::Blink, Now + 40}},
        {"a blink due after the check", false, 10000, None, Now + 400, {TWakeFor::Cursor, Now + 250}},
        {"an expression due", false, 10000, Now + 120, Now + 2000, {TWakeFor::Expression, Now + 120}},
        {"a step already late", false, 0, Now - 30, None, {TWakeFor::Expression, Now - 30}},
        {"the cursor before a step at the same moment", false, 0, Now + 20, Now + 20, {TWakeFor::Cursor, Now + 20}},
        {"the expression before the lids", false, 10000, Now + 60, Now + 60, {TWakeFor::Expression, Now + 60}},
        {"no cursor watched", false, None, Now + 3000, Now + 5000, {TWakeFor::Expression, Now + 3000}},
        {"nothing watched or due", false, None, None, None, {}},
        {"hidden while moving", true, 0, Now + 20, Now + 20, {}},
        {"hidden at rest", true, 10000, Now + 3000, Now + 40, {}},
    };
    for (const auto& c : cases) {
        TWakeState s;
        s.Now = Now;
        s.Hidden = c.hidden;
        s.CursorStillFor = c.stillFor;
        s.ExpressionDue = c.expression;
        s.BlinkDue = c.blink;
        const TWake got = NextWake(s);
        EXPECT_EQ(got.What, c.expected.What) << c.name;
        EXPECT_EQ(got.At, c.expected.At) << c.name;
    }
}

}  // namespace
