#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "platform/PixelMask.h"
#include "platform/WindowShape.h"

// The shape a face's window is cut to: polygon 0, or the whole window when the face gave none
// (polygon 0 may still hold the last face's points), then each further polygon that encloses
// anything, combined by exclusive or.
TWindowShape FaceShape(const TFaceGeometry& Geometry);

// What a Width x Height window shows when the system refuses Shape: the box around its polygons
// within the window (the whole window when they hold nothing inside it).
TWindowShape BoundingBoxShape(const TWindowShape& Shape, std::int32_t Width, std::int32_t Height);

// The pixels of a Width x Height face picture that its window shows.
TPixelMask FaceOutline(const TFaceGeometry& Geometry, std::int32_t Width, std::int32_t Height);
