#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "eyes/Pupils.h"
#include "platform/WindowShape.h"

// The largest scale of the face window.
constexpr std::int32_t MaxFaceScale = 4;

// The face's scale on a monitor of Dpi dots per inch: the whole number nearest Dpi / 96, halves
// rounded up, from 1 to MaxFaceScale.
std::int32_t ScaleForDpi(std::int32_t Dpi);

// The shape of a Width x Height window shown at Scale: each pixel it shows at 1x a Scale x Scale
// block, nothing more and nothing less. At 1x the shape as it is.
TWindowShape ScaleShape(const TWindowShape& Shape, std::int32_t Width, std::int32_t Height, std::int32_t Scale);

// The pupils, in picture pixels, for the cursor over a window at Left, Top showing its face at
// Scale: they look from the picture pixel under the cursor, so they move in whole picture pixels.
TPupilPlacement PlacePupilsAtScale(std::int32_t CursorX, std::int32_t CursorY, std::int32_t Left, std::int32_t Top,
                                   std::int32_t Scale, const TFaceGeometry& Geometry);
