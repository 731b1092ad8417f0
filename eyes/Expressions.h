#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "platform/Types.h"

// Where the seven overlays go for a face, in the order they are placed.
struct TOverlayLayout {
    TPoint Mouth1, Mouth2, Mouth3, Leye, Reye, Elbow1, Elbow2;
};
TOverlayLayout LayOutOverlays(const TFaceGeometry& Geometry, std::int32_t FaceNumber);

// A pick from two draws: the period's length in ticks (100 to 199) and the expression (0 to 2).
constexpr std::uint32_t ExpressionTickMs = 20;
struct TExpressionPick {
    std::int32_t Ticks;
    std::int32_t Expression;
};
TExpressionPick PickFromDraws(std::int32_t FirstDraw, std::int32_t SecondDraw);
