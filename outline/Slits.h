#pragma once
#include <optional>
#include <vector>

#include "platform/Types.h"

// One polygon going round the outline and, along a slit of no width to each hole and back,
// round every hole: its fill is the outline's less the holes'. Empty when some hole has no
// vertex that a slit can reach exactly.
std::optional<std::vector<TPoint>> JoinHoles(const std::vector<TPoint>& outline,
                                             const std::vector<std::vector<TPoint>>& holes);
