#include "eyes/Expressions.h"

#include "config/Saturate.h"

TOverlayLayout LayOutOverlays(const TFaceGeometry& g, std::int32_t FaceNumber) {
    const std::int64_t x = g.LeftEyeX, y = g.LeftEyeY, rx = g.RightEyeX;
    TOverlayLayout l;
    l.Mouth1 = {Sat32(x - 3), Sat32(y + 28)};
    l.Mouth2 = {Sat32(x - 5), Sat32(std::int64_t(l.Mouth1.y) - 1)};
    l.Mouth3 = {Sat32(x - 3), Sat32(std::int64_t(l.Mouth1.y) + 2)};
    l.Leye = {Sat32(x - 19), Sat32(y + 4)};
    l.Reye = {Sat32(rx + 19), Sat32(y + 4)};
    l.Elbow2 = {Sat32(rx + 7), Sat32(y - 11 + FaceNumber / 2)};
    l.Elbow1 = {Sat32(std::int64_t(l.Elbow2.x) - 37), l.Elbow2.y};
    return l;
}

TExpressionPick PickFromDraws(std::int32_t FirstDraw, std::int32_t SecondDraw) {
    return {FirstDraw % 100 + 100, SecondDraw % 3};
}
