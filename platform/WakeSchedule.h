#pragma once
#include <cstdint>
#include <optional>

// When the program next has something to do, so that it sleeps until then. The cursor is read at
// a 20 ms pace while it moves; once it has been still for a second, every 250 ms (the system's
// report of a move wakes it sooner); a face that is away runs nothing at all.
constexpr std::uint32_t CursorPaceMs = 20;
constexpr std::uint32_t CursorRestsAfterMs = 1000;
constexpr std::uint32_t RestingCheckMs = 250;

enum class TWakeFor { Nothing, Cursor, Expression, Blink };

struct TWakeState {
    std::uint64_t Now = 0;  // in MonotonicNow's milliseconds, as the deadlines are
    bool Hidden = false;
    // How long the cursor has been still, while it is watched.
    std::optional<std::uint64_t> CursorStillFor;
    std::optional<std::uint64_t> ExpressionDue, BlinkDue;
};

struct TWake {
    TWakeFor What = TWakeFor::Nothing;
    std::uint64_t At = 0;
    bool operator==(const TWake&) const = default;
};

// The first thing due, and when; at one moment the cursor comes first, then the expression,
// then the lids, in the order a tick has always run them.
TWake NextWake(const TWakeState& State);

// Still this long, the cursor rests: the 20 ms pace has stopped.
constexpr bool CursorResting(std::uint64_t StillFor) { return StillFor >= CursorRestsAfterMs; }
