#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Face sections are outside input: sums of their numbers stay inside 32 bits.
inline std::int32_t Sat32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}
