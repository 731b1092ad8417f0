#include "platform/Random.h"

#include <chrono>

namespace {
// splitmix64 turns a seed into a state, xorshift64* draws: fast, evenly spread, and the same
// on every compiler. Before any seeding the state is that of seed 0.
constexpr std::uint64_t Mix(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return z ? z : 0x853C49E6748FEA9BULL;
}

std::uint64_t State = Mix(0);

std::uint64_t Next() {
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    return State * 0x2545F4914F6CDD1DULL;
}
}  // namespace

std::int32_t Random() { return static_cast<std::int32_t>(Next() >> 33); }

void RandSeed(std::uint64_t seed) { State = Mix(seed); }

void Randomize() {
    RandSeed(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
             static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}
