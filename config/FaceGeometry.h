#pragma once
#include <cstdint>

#include "platform/Types.h"

constexpr int MaxRegions = 4;
constexpr int MaxRegionPoints = 200;

// The face on show: its outline polygons, eye centres, pupil reach and size, and its lids.
struct TFaceGeometry {
    std::int32_t NumRegs = 1;
    std::int32_t RegionPointCount[MaxRegions] = {};
    TPoint RegionPoints[MaxRegions][MaxRegionPoints] = {};
    std::int32_t LeftEyeX = 0, LeftEyeY = 0;
    std::int32_t RightEyeX = 0, RightEyeY = 0;
    std::int32_t Dim = 0, Dim2 = 0, DimY = 0;
    std::int32_t PupW = 0, PupH = 0;
    bool HasExpressions = false;
    bool Blink = false;
    std::int32_t EyeW = 0, EyeH = 0;  // the lids' box, centred on each pupil's resting middle
};
