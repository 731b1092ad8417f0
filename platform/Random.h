#pragma once
#include <cstdint>

// The program's one pseudo-random generator: draws are non-negative, below 2^31, evenly spread.
std::int32_t Random();
// A program that never seeds draws as after RandSeed(0).
void RandSeed(std::uint64_t seed);
// Seeds the generator from the clock.
void Randomize();
