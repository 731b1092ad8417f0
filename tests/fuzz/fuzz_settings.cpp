// The settings file and the face descriptions as the program reads them: the input is
// glimsy.ini, beside eight small valid face pictures of different sizes; then the same file
// made unreadable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FaceWindowRun.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int n = 0; n < 8; ++n) fuzz::Picture(n, 96 - 9 * n, 64 + 5 * n);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string ini(reinterpret_cast<const char*>(data), size);
    fuzz::Run(ini, {{0, 0}, {30, 20}, {-5000, 90000}}, {1, 0, 1});
    fuzz::Unreadable(ini);
    return 0;
}
