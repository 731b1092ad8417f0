// The BMP decoder's peak heap use for each file given: bmp_memory FILE...
// Every allocation of the process goes through the counting operator new of CountingHeap.h; the file is read
// first, so the figure is what DecodeBmp itself holds at its busiest, the decoded picture included.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "bench/CountingHeap.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    std::printf("%10s %12s  %s\n", "file bytes", "peak bytes", "file: decoded size, or why it was refused");
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot open\n", argv[i]);
            return 1;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string result;
        const std::size_t before = CountedLive;
        CountedPeak = CountedLive.load();
        try {
            const TBitmap bmp = DecodeBmp(bytes.data(), bytes.size(), argv[i]);
            result = std::string(argv[i]) + ": decoded " + std::to_string(bmp.Width) + "x" + std::to_string(bmp.Height);
        } catch (const EInvalidGraphic& e) {
            result = e.what();
        }
        std::printf("%10zu %12zu  %s\n", bytes.size(), CountedPeak - before, result.c_str());
    }
    return 0;
}
