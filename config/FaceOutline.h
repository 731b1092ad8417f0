#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "platform/PixelMask.h"

// The pixels of a Width x Height face picture that its window region shows: polygon 0, or the
// whole picture when the face gave none, then each further polygon combined by XOR.
TPixelMask FaceOutline(const TFaceGeometry& Geometry, std::int32_t Width, std::int32_t Height);
