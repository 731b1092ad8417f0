// The costs that matter while the face watches the cursor, and at start-up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "eyes/Pupils.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/headless/Headless.h"
#include "tests/support/ExampleFace.h"
#include "window/Divo.h"

namespace {

void PlacePupilsCost(benchmark::State& state) {
    const TFaceGeometry g = ExampleFace();
    std::int32_t x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlacePupils(x, 250, 400, 300, g));
        x = (x + 7) % 1024;
    }
}
BENCHMARK(PlacePupilsCost);

// One whole tick on the headless backend: cursor read, pupils moved, their boxes repainted.
void TickCost(benchmark::State& state) {
    Headless::Reset();
    TApplication app;
    TForm1* form = TComponent::Create<TForm1>(&app);
    form->FaceGeometry = ExampleFace();
    form->SetBounds(400, 300, 200, 200);
    form->Show();
    std::int32_t x = 0;
    for (auto _ : state) {
        Headless::SetCursorPos(x, 250);
        x = (x + 37) % 1024;
        Headless::AdvanceTime(20);
    }
    state.counters["pixels/tick"] =
        benchmark::Counter(double(Headless::PaintedPixels()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(TickCost);

void StillTickCost(benchmark::State& state) {
    Headless::Reset();
    TApplication app;
    TForm1* form = TComponent::Create<TForm1>(&app);
    form->FaceGeometry = ExampleFace();
    form->Show();
    Headless::AdvanceTime(20);
    Headless::ResetPaintedPixels();
    for (auto _ : state) Headless::AdvanceTime(20);
    state.counters["pixels/tick"] =
        benchmark::Counter(double(Headless::PaintedPixels()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(StillTickCost);

// LoadSettings with a catalogue of 200 faces, each with a 200-point outline.
void LoadSettingsCost(benchmark::State& state) {
    Headless::Reset();
    Headless::TTempFolder folder;
    std::string ini = "[Settings]\r\nGuy=199\r\nX=10\r\nY=10\r\nNames=";
    std::string sections;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Face" + std::to_string(i);
        ini += name + (i < 199 ? "," : "\r\n");
        sections += "[" + name + "]\r\nNumRegs=1\r\nNumPoints=200\r\nPointList=";
        for (int k = 0; k < 200; ++k) sections += std::to_string(k) + "," + std::to_string(k * 2) + ",";
        sections += "\r\nSep=7\r\nCenterX=60\r\nCenterY=50\r\n";
    }
    folder.Write("glimsy.ini", ini + sections);
    TApplication app;
    for (auto _ : state) {
        TForm1* form = TComponent::Create<TForm1>(&app);
        form->LoadSettings();
        benchmark::DoNotOptimize(form->LoadFaceDescription(form->CurrentFace));
    }
    state.counters["bytes"] = double(ini.size() + sections.size());
}
BENCHMARK(LoadSettingsCost)->Unit(benchmark::kMicrosecond);

// A user's picture at the size it is traced at: a 320 x 320 face with ears and a hole.
void TraceOutlineCost(benchmark::State& state) {
    TPixelMask face({0, 0, 320, 320});
    auto in = [](double x, double y, double cx, double cy, double r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (std::int32_t y = 0; y < 320; ++y)
        for (std::int32_t x = 0; x < 320; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const bool head = in(px, py, 160, 175, 140) || in(px, py, 60, 50, 45) || in(px, py, 260, 50, 45);
            face.Set(x, y, head && !in(px, py, 160, 230, 25));
        }
    for (auto _ : state) benchmark::DoNotOptimize(TraceOutline(face));
}
BENCHMARK(TraceOutlineCost)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
