// From a chosen picture to the New face window's pixels on the screen, as Add a face does it:
// newface_bench FILE prints how long each step took and each redraw after a change, the program's own peak heap use
// while it ran (every allocation goes through the counting operator new below; the system's decoder allocates beside
// it) and the process's peak working set. One picture a run: the peak is the process's.
#include "platform/win32/Win.h"

#include <psapi.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "newface/FacePicture.h"
#include "newface/NewFaceForm.h"
#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Picture.h"

namespace {

std::size_t live = 0, peak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t n) {
    void* block = std::malloc(n + kHeader);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = n;
    live += n;
    if (live > peak) peak = live;
    return static_cast<char*>(block) + kHeader;
}

void Release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    live -= *static_cast<std::size_t*>(block);
    std::free(block);
}

using TClock = std::chrono::steady_clock;
double Ms(TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
double MiB(std::size_t bytes) { return double(bytes) / (1 << 20); }

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    TApplication app;
    app.Initialize();
    const std::size_t before = live;
    peak = live;
    try {
        const auto start = TClock::now();
        TBitmap picture = LoadPictureFile(file, nullptr, 4 * MaxFaceSide);
        const auto decoded = TClock::now();
        const std::size_t decodePeak = peak - before;
        auto* form = TComponent::Create<TNewFaceForm>(&app);
        form->Prepare(picture, file, "bench");
        const auto prepared = TClock::now();
        const TFacePicture& face = form->FacePicture();
        form->Show();
        app.ProcessMessages();
        const auto shown = TClock::now();
        const std::size_t ownPeak = peak - before;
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
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        std::printf("%s: decoded %dx%d, face %dx%d\n", file.c_str(), picture.Width, picture.Height, face.Picture.Width,
                    face.Picture.Height);
        std::printf("  decode %.0f ms, prepare %.0f ms (mask %.0f, tracing %.0f), window %.0f ms: %.0f ms in all\n",
                    Ms(start, decoded), Ms(decoded, prepared), Ms(maskFrom, maskTo), Ms(maskTo, traced),
                    Ms(prepared, shown), Ms(start, shown));
        std::printf("  redraw: tolerance %d %.0f ms, oval %.0f ms, background cut again %.0f ms\n",
                    DefaultTolerance / 2, tolerance, oval, background);
        std::printf("  own peak allocations %.1f MiB (%.1f while decoding), peak working set %.1f MiB\n", MiB(ownPeak),
                    MiB(decodePeak), MiB(memory.PeakWorkingSetSize));
        (void)mask;
        (void)outline;
    } catch (const Exception& e) {
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        std::printf("%s: refused: %s\n  own peak allocations %.1f MiB, peak working set %.1f MiB\n", file.c_str(),
                    e.what(), MiB(peak - before), MiB(memory.PeakWorkingSetSize));
    }
    return 0;
}
