#pragma once
#include <cstdint>

// The program's one pseudo-random generator: draws are non-negative, below 2^31, evenly spread.
std::int32_t Random();
void RandSeed(std::uint64_t seed);
// Seeds the generator from the clock.
void Randomize();
