// From a chosen picture to the New face window's pixels on the screen, as Add a face does it:
// newface_bench FILE prints how long each step took and each redraw after a change, the
// program's own peak heap use while it ran (every allocation goes through the counting operator
// new of CountingHeap.h; the system's decoder allocates beside it) and the process's peak working
// set. One picture a run: the peak is the process's.
#include "platform/win32/Win.h"

#include <psapi.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/CountingHeap.h"
#include "newface/FacePicture.h"
#include "newface/NewFaceForm.h"
#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Picture.h"

namespace {

using TClock = std::chrono::steady_clock;
double Ms(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
double MiB(std::size_t bytes) { return double(bytes) / (1 << 20); }

std::string PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
    char text[64];
    std::snprintf(text, sizeof text, "peak working set %.1f MiB", MiB(memory.PeakWorkingSetSize));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    TApplication app;
    app.Initialize();
    const std::size_t before = CountedLive;
    CountedPeak = CountedLive.load();
    try {
        const auto start = TClock::now();
        TBitmap picture = LoadPictureFile(file, nullptr, 4 * MaxFaceSide);
        const auto decoded = TClock::now();
        const std::size_t decodePeak = CountedPeak - before;
        auto* form = TComponent::Create<TNewFaceForm>(&app);
        form->Prepare(picture, file, "bench");
        const auto prepared = TClock::now();
        const TFacePicture& face = form->FacePicture();
        form->Show();
        app.ProcessMessages();
        const auto shown = TClock::now();
        const std::size_t ownPeak = CountedPeak - before;
        // A redraw after each change a user makes: a tolerance, another cut-out and back.
        const auto redraw = [&](const std::function<void()>& change) {
            const auto from = TClock::now();
            change();
            app.ProcessMessages();
            return Ms(from, TClock::now());
        };
        const double tolerance = redraw([&] { form->Tolerance->UserChanged(DefaultTolerance / 2); });
        const auto choose = [&](TRadioButton* r) {
            return redraw([&] {
                r->SetChecked(true);
                r->OnClick(r);
            });
        };
        const double oval = choose(form->CutOval), background = choose(form->CutBackground);
        // The steps again on their own, to tell where the preparing went.
        const auto maskFrom = TClock::now();
        const TPixelMask mask = FaceMask(picture, DefaultTolerance);
        const auto maskTo = TClock::now();
        const TOutline outline = TraceOutline(face.Face);
        const auto traced = TClock::now();
        std::printf("%s: decoded %dx%d, face %dx%d\n", file.c_str(), picture.Width, picture.Height, face.Picture.Width,
                    face.Picture.Height);
        std::printf("  decode %.0f ms, prepare %.0f ms (mask %.0f, tracing %.0f), window %.0f ms: %.0f ms in all\n",
                    Ms(start, decoded), Ms(decoded, prepared), Ms(maskFrom, maskTo), Ms(maskTo, traced),
                    Ms(prepared, shown), Ms(start, shown));
        std::printf("  redraw: tolerance %d %.0f ms, oval %.0f ms, background cut again %.0f ms\n",
                    DefaultTolerance / 2, tolerance, oval, background);
        std::printf("  own peak allocations %.1f MiB (%.1f while decoding), %s\n", MiB(ownPeak), MiB(decodePeak),
                    PeakWorkingSet().c_str());
        (void)mask;
        (void)outline;
    } catch (const Exception& e) {
        std::printf("%s: refused: %s\n  own peak allocations %.1f MiB, %s\n", file.c_str(), e.what(),
                    MiB(CountedPeak - before), PeakWorkingSet().c_str());
    }
    return 0;
}
