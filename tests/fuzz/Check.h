#pragma once
#include <cstdio>

namespace fuzz {

// A broken rule is reported in a line of its own, then stops the run as a crash would.
inline void Check(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", rule);
    __builtin_trap();
}

}  // namespace fuzz
