#pragma once
#include "config/FaceGeometry.h"
#include "platform/Types.h"

// The box of an eye's lid (Eye 0 the left, 1 the right): EyeW x EyeH pixels centred where that
// eye's pupil rests, its middle at (eye x + PupW / 2, eye y + 7 + PupH / 2). The lid is the
// ellipse TSurface::FillEllipse draws in it.
TRect EyeBox(const TFaceGeometry& Geometry, int Eye);
