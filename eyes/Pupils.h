#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"

struct TPupilPlacement {
    std::int32_t Left1 = 0, Top1 = 0;  // Pupil1, the left eye's
    std::int32_t Left2 = 0, Top2 = 0;  // Pupil2, the right eye's
    bool operator==(const TPupilPlacement&) const = default;
};

// Where both pupils go for a cursor and window position, in face coordinates. The angles,
// sines and cosines are single precision and the products truncate: that decides the last pixel.
TPupilPlacement PlacePupils(std::int32_t CursorX, std::int32_t CursorY, std::int32_t WindowLeft, std::int32_t WindowTop,
                            const TFaceGeometry& Geometry);
