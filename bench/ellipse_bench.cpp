// What an ellipse costs to fill: the pupil's own size, and boxes far bigger than the face, whose
// cost must be that of their visible part only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "platform/Surface.h"

namespace {

void FillEllipseCost(benchmark::State& state, TRect box) {
    TSurface s;
    s.Resize(100, 100);
    for (auto _ : state) {
        s.FillEllipse(box, 0x000000, s.Bounds());
        benchmark::DoNotOptimize(s.Pixel(50, 50));
    }
}

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
BENCHMARK_CAPTURE(FillEllipseCost, pupil_9x17, TRect{40, 40, 49, 57});
BENCHMARK_CAPTURE(FillEllipseCost, face_100x100, TRect{0, 0, 100, 100});
BENCHMARK_CAPTURE(FillEllipseCost, box_100000, TRect{-49950, -49950, 50050, 50050});
BENCHMARK_CAPTURE(FillEllipseCost, box_2147483647, TRect{-Max / 2, -Max / 2, Max / 2 + 100, Max / 2 + 100});
BENCHMARK_CAPTURE(FillEllipseCost, box_beyond_32_bits, TRect{-Max - 1, -Max - 1, Max, Max});

}  // namespace
