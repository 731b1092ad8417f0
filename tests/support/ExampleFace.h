#pragma once
// The face the eye tests and benchmarks share: eye centres 80 and 120 at y 60, the reach a
// shipped face has.
#include "config/FaceGeometry.h"

inline TFaceGeometry ExampleFace() {
    TFaceGeometry g;
    g.LeftEyeX = 80;
    g.RightEyeX = 120;
    g.LeftEyeY = g.RightEyeY = 60;
    g.Dim = 10;
    g.Dim2 = 3;
    g.DimY = 6;
    return g;
}
