// What preparing a chosen picture holds at its busiest, as Add a face does it (the picture read
// reduced, its starting cut-out found, the face prepared): picture_memory FILE...
// Every allocation goes through the counting operator new of CountingHeap.h. The headless
// backend reads BMP files, and PNG and JPEG files big enough to be read reduced, with the
// program's own readers; the system's decoders (the other PNG and JPEG files) are measured under
// Wine by newface_bench, which counts the same way.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "bench/CountingHeap.h"
#include "newface/FacePicture.h"
#include "platform/Exception.h"
#include "platform/Picture.h"

namespace {

double MiB(std::size_t bytes) { return double(bytes) / (1 << 20); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string file = argv[i];
        const std::size_t before = CountedLive;
        CountedPeak = CountedLive.load();
        const auto start = std::chrono::steady_clock::now();
        try {
            const TBitmap picture = LoadPictureFile(file, nullptr, 4 * MaxFaceSide);
            const std::size_t decoding = CountedPeak - before;
            const TCutOutStart cut = StartingCutOut(picture);
            const TFacePicture face = PrepareFacePicture(picture, TCutOutChoice{cut.Shape, DefaultTolerance, {}}, file);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%s: read %dx%d, face %dx%d in %.0f ms\n  own peak allocations %.1f MiB (%.1f while reading)\n",
                        file.c_str(), picture.Width, picture.Height, face.Picture.Width, face.Picture.Height, ms,
                        MiB(CountedPeak - before), MiB(decoding));
        } catch (const Exception& e) {
            std::printf("%s: refused: %s\n  own peak allocations %.1f MiB\n", file.c_str(), e.what(),
                        MiB(CountedPeak - before));
        }
    }
    return 0;
}
