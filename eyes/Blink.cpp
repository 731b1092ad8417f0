/*
 * Works out where an eye's lid lies, how far it is shut at each tick of a blink and how long to
 * wait for the next blink. NextLidChange steps through LidsAt, so the two cannot disagree about
 * the schedule. The clock's generator is the only state.
 */
#include "eyes/Blink.h"

#include "platform/Types.h"

TRect EyeBox(const TFaceGeometry& g, int Eye) {
    const std::int64_t eyeX = Eye == 0 ? g.LeftEyeX : g.RightEyeX, eyeY = Eye == 0 ? g.LeftEyeY : g.RightEyeY;
    const std::int64_t cx = eyeX + g.PupW / 2, cy = eyeY + 7 + g.PupH / 2;
    const std::int64_t left = cx - g.EyeW / 2, top = cy - g.EyeH / 2;
    return {SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + g.EyeW), SaturateInt32(top + g.EyeH)};
}

TLids LidsAt(std::int32_t Tick) {
    if (Tick < 0 || Tick >= BlinkTicks) return TLids::Open;
    return Tick < 2 || Tick >= 7 ? TLids::HalfClosed : TLids::Closed;
}

std::int32_t NextLidChange(std::int32_t Tick) {
    // From tick 0 this gives 2, from 2 it gives 7 and from 7 it gives 9.
    std::int32_t next = Tick + 1;
    while (next < BlinkTicks && LidsAt(next) == LidsAt(Tick)) ++next;
    return next;
}

// splitmix64: small, evenly spread and the same on every compiler.
TBlinkClock::TBlinkClock(std::uint64_t Seed) : FState(Seed) {}

std::int32_t TBlinkClock::NextInterval() {
    std::uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The remainder is 0 to 200, hence 100 to 300 ticks.
    return 100 + static_cast<std::int32_t>(z % 201);
}
