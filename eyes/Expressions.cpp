/*
 * Places a face's overlays relative to its eyes, and turns two draws into an expression and its
 * length, without keeping state.
 */
#include "eyes/Expressions.h"

#include "platform/Types.h"

TOverlayLayout LayOutOverlays(const TFaceGeometry& g, std::int32_t FaceNumber) {
    const std::int64_t x = g.LeftEyeX, y = g.LeftEyeY, rx = g.RightEyeX;
    TOverlayLayout l;
    l.Mouth1 = {SaturateInt32(x - 3), SaturateInt32(y + 28)};
    l.Mouth2 = {SaturateInt32(x - 5), SaturateInt32(std::int64_t(l.Mouth1.y) - 1)};
    l.Mouth3 = {SaturateInt32(x - 3), SaturateInt32(std::int64_t(l.Mouth1.y) + 2)};
    l.Leye = {SaturateInt32(x - 19), SaturateInt32(y + 4)};
    l.Reye = {SaturateInt32(rx + 19), SaturateInt32(y + 4)};
    l.Elbow2 = {SaturateInt32(rx + 7), SaturateInt32(y - 11 + FaceNumber / 2)};
    l.Elbow1 = {SaturateInt32(std::int64_t(l.Elbow2.x) - 37), l.Elbow2.y};
    return l;
}

TExpressionPick PickFromDraws(std::int32_t FirstDraw, std::int32_t SecondDraw) {
    // The draws must not be negative, as % keeps the sign. Draws of 250 and 7 give 150 ticks and
    // expression 1.
    return {FirstDraw % 100 + 100, SecondDraw % 3};
}
