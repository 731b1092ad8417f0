// The BMP decoder's peak heap use for each file given: bmp_memory FILE...
// Every allocation of the process goes through the counting operator new below; the file is read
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

#include "platform/Bmp.h"
#include "platform/Exception.h"

namespace {

std::size_t live = 0, peak = 0;

// Each block carries its size in front, so that the unsized delete can count it.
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
        const std::size_t before = live;
        peak = live;
        try {
            const TBitmap bmp = DecodeBmp(bytes.data(), bytes.size(), argv[i]);
            result = std::string(argv[i]) + ": decoded " + std::to_string(bmp.Width) + "x" + std::to_string(bmp.Height);
        } catch (const EInvalidGraphic& e) {
            result = e.what();
        }
        std::printf("%10zu %12zu  %s\n", bytes.size(), peak - before, result.c_str());
    }
    return 0;
}
