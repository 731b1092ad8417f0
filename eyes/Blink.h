#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "platform/Types.h"

// The box of an eye's lid (Eye 0 the left, 1 the right): EyeW x EyeH pixels centred where that
// eye's pupil rests, its middle at (eye x + PupW / 2, eye y + 7 + PupH / 2). The lid is the
// ellipse TSurface::FillEllipse draws in it.
TRect EyeBox(const TFaceGeometry& Geometry, int Eye);

// A blink: half closed for 2 ticks, closed for 5, half closed for 2, about 180 ms in all.
enum class TLids { Open, HalfClosed, Closed };
constexpr std::int32_t BlinkTicks = 9;
constexpr std::uint32_t BlinkStepMs = 20;  // a tick of the blink's schedule
// The lids Tick ticks after a blink began: open before it and once it is over.
TLids LidsAt(std::int32_t Tick);
// The first tick after Tick at which the lids change; BlinkTicks once the blink is over.
std::int32_t NextLidChange(std::int32_t Tick);

// When the next blink comes: 2 to 6 seconds of 20 ms ticks. A generator of its own, so that
// the expressions draw exactly the numbers they would without blinking.
class TBlinkClock {
public:
    explicit TBlinkClock(std::uint64_t Seed = 0);
    std::int32_t NextInterval();  // 100 to 300 ticks

private:
    std::uint64_t FState;
};
