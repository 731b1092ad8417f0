// The costs that matter while the face watches the cursor, and at start-up.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/FaceDescription.h"
#include "config/Settings.h"
#include "eyes/Pupils.h"
#include "newface/FacePicture.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"
#include "tests/support/DetailedPicture.h"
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

// A settings folder of Count faces: the shipped ones over and over, each with its picture.
void ManyFaces(const Headless::TTempFolder& folder, int Count) {
    const std::string data = std::string(DIVO_SOURCE_DIR) + "/data";
    TIniFile shipped(data + "/glimsy.ini");
    const std::vector<std::string> names = SplitNames(shipped.ReadString("Settings", "Names", ""));
    static const char* const keys[] = {"NumRegs", "NumPoints", "PointList", "Sep",  "CenterX", "CenterY", "Dim", "Dim2",
                                       "DimY",    "PupW",      "PupH",      "Expr", "Blink",   "EyeW",    "EyeH"};
    std::string ini = "[Settings]\r\nGuy=" + std::to_string(Count - 1) + "\r\nX=10\r\nY=10\r\nNames=";
    std::string sections;
    for (int i = 0; i < Count; ++i) {
        const int model = i % int(names.size());
        const std::string name = names[size_t(model)] + std::to_string(i);
        ini += name + (i + 1 < Count ? "," : "\r\n");
        sections += "\r\n[" + name + "]\r\n";
        for (const char* key : keys)
            sections += std::string(key) + "=" + shipped.ReadString(names[size_t(model)], key, "") + "\r\n";
        std::ifstream picture(data + "/faces/" + std::to_string(model) + ".bmp", std::ios::binary);
        folder.Write("faces/" + std::to_string(i) + ".bmp",
                     std::string(std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>()));
    }
    folder.Write("glimsy.ini", ini + sections);
}

// Starts the program in the working folder until its face shows; with Previews, until the
// menu's pictures, which come once the face shows, are there too.
void StartUpOnce(bool Previews) {
    Headless::Reset();
    TApplication app;
    TForm1* form = nullptr;
    app.CreateForm(form);
    app.Run();
    if (Previews) Headless::AdvanceTime(1);
    benchmark::DoNotOptimize(Previews ? form->Select1->Items(0)->Bitmap.Width : form->CurrentFace);
}

// What the program does from its start until the face shows, with 9 to 400 faces.
void StartUpCost(benchmark::State& state) {
    Headless::Reset();
    Headless::TTempFolder folder;
    ManyFaces(folder, int(state.range(0)));
    for (auto _ : state) StartUpOnce(false);
    state.counters["faces"] = double(state.range(0));
    state.counters["bytes"] = double(std::filesystem::file_size("glimsy.ini"));
}
BENCHMARK(StartUpCost)->Arg(9)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// The same, and then the menu's pictures, which come once the face shows.
void StartUpAndPreviewsCost(benchmark::State& state) {
    Headless::Reset();
    Headless::TTempFolder folder;
    ManyFaces(folder, int(state.range(0)));
    for (auto _ : state) StartUpOnce(true);
}
BENCHMARK(StartUpAndPreviewsCost)->Arg(9)->Arg(400)->Unit(benchmark::kMillisecond);

// What of the start-up is the settings reader's: the file read and parsed, the catalogue, the
// saved place and the first face's description.
void StartUpReaderCost(benchmark::State& state) {
    Headless::Reset();
    Headless::TTempFolder folder;
    ManyFaces(folder, int(state.range(0)));
    for (auto _ : state) {
        TIniFile ini(SettingsFile);
        const TCatalogue catalogue = ReadCatalogue(ini);
        const std::int32_t count = std::int32_t(catalogue.Names.size());
        const TSavedPlace place = ReadSavedPlace(ini, count, 1, 1024, {0, 0, 1024, 768});
        TFaceGeometry g;
        benchmark::DoNotOptimize(ReadFaceDescription(ini, catalogue.Names[size_t(place.Guy)], g));
    }
}
BENCHMARK(StartUpReaderCost)->Arg(9)->Arg(400)->Unit(benchmark::kMillisecond);

// One reader on a file of about 300 KB (370 faces) asked for every key of every face once,
// as start-up and the previews ask: the cost of one key.
void ReaderCostPerKey(benchmark::State& state) {
    Headless::Reset();
    Headless::TTempFolder folder;
    ManyFaces(folder, 370);
    std::vector<std::string> names;
    {
        TIniFile ini(SettingsFile);
        names = SplitNames(ini.ReadString("Settings", "Names", ""));
    }
    static const char* const keys[] = {"NumRegs", "NumPoints", "PointList", "Sep",  "CenterX", "CenterY", "Dim", "Dim2",
                                       "DimY",    "PupW",      "PupH",      "Expr", "Blink",   "EyeW",    "EyeH"};
    std::size_t reads = 0;
    for (auto _ : state) {
        TIniFile ini(SettingsFile);
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(ini.SectionExists(name));
            for (const char* key : keys) benchmark::DoNotOptimize(ini.ReadString(name, key, ""));
        }
        reads += names.size() * (1 + std::size(keys));
    }
    state.counters["bytes"] = double(std::filesystem::file_size("glimsy.ini"));
    state.counters["per key"] =
        benchmark::Counter(double(reads), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ReaderCostPerKey)->Unit(benchmark::kMillisecond);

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

// The detailed cartoon made a face, as the New face window opens on it.
void PrepareDetailedFaceCost(benchmark::State& state) {
    const TBitmap picture = DetailedPicture();
    for (auto _ : state) benchmark::DoNotOptimize(PrepareFacePicture(picture, TCutOutChoice{}, "detailed.png"));
}
BENCHMARK(PrepareDetailedFaceCost)->Unit(benchmark::kMillisecond);

// The New face window's redraw after a change of tolerance, which leaves a transparent picture's
// face as it was, and after a change of cut-out and back.
void RecutDetailedFaceCost(benchmark::State& state) {
    const TBitmap picture = DetailedPicture();
    TOutlineCache cache;
    const TCutOutChoice choices[] = {
        {TCutOut::Background, DefaultTolerance / 2, {}}, {TCutOut::Oval, DefaultTolerance, {}}, {}};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrepareFacePicture(picture, choices[next], "detailed.png", &cache));
        next = (next + 1) % std::size(choices);
    }
}
BENCHMARK(RecutDetailedFaceCost)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
