/*
 * Turns both pupils toward the cursor. For each eye the offset to the cursor gives an angle, whose
 * sine and cosine scale a reach: the distance to the cursor, capped by the face's limits. The
 * result depends on the arguments alone.
 */
#include "eyes/Pupils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Types.h"

namespace {
// An integer times a single-precision value, formed exactly, truncated toward zero.
std::int64_t TruncProduct(std::int64_t reach, float f) {
    return static_cast<std::int64_t>(static_cast<long double>(reach) * static_cast<long double>(f));
}
}  // namespace

TPupilPlacement PlacePupils(std::int32_t CursorX, std::int32_t CursorY, std::int32_t WindowLeft, std::int32_t WindowTop,
                            const TFaceGeometry& g) {
    // 64-bit differences: no window position or face section can overflow them.
    std::int64_t dxL = std::int64_t(CursorX) - (std::int64_t(WindowLeft) + g.LeftEyeX);
    // A cursor level with the eye in x counts as one pixel to its right.
    if (dxL == 0) dxL = 1;
    // Positive when the cursor is above the eye, since screen y grows downward; that is why the
    // sine's product is subtracted below.
    const std::int64_t dy = (std::int64_t(WindowTop) + g.LeftEyeY) - CursorY;
    std::int64_t dxR = std::int64_t(CursorX) - (std::int64_t(WindowLeft) + g.RightEyeX);
    if (dxR == 0) dxR = 1;

    const float aL = static_cast<float>(std::atan2(double(dy), double(dxL)));
    const float aR = static_cast<float>(std::atan2(double(dy), double(dxR)));
    const float sL = static_cast<float>(std::sin(double(aL)));
    const float sR = static_cast<float>(std::sin(double(aR)));
    const float cL = static_cast<float>(std::cos(double(aL)));
    const float cR = static_cast<float>(std::cos(double(aR)));

    // Both eyes use the left eye's dy, so they share one vertical reach.
    const std::int64_t V = std::min<std::int64_t>(std::llabs(dy), g.DimY);
    TPupilPlacement p;
    p.Top1 = SaturateInt32(std::int64_t(g.LeftEyeY) - TruncProduct(V, sL) + 7);
    p.Top2 = SaturateInt32(std::int64_t(g.RightEyeY) - TruncProduct(V, sR) + 7);

    std::int64_t HL = std::min<std::int64_t>(std::llabs(dxL), g.Dim);
    // Toward the nose the full reach is Dim2. With Dim 6 and Dim2 5, dxL 10 gives 5 but dxL -10
    // gives 6; the right eye mirrors this.
    if (dxL > 0 && HL == g.Dim) HL = g.Dim2;
    p.Left1 = SaturateInt32(std::int64_t(g.LeftEyeX) + TruncProduct(HL, cL));

    std::int64_t HR = std::min<std::int64_t>(std::llabs(dxR), g.Dim);
    if (dxR < 0 && HR == g.Dim) HR = g.Dim2;
    p.Left2 = SaturateInt32(std::int64_t(g.RightEyeX) + TruncProduct(HR, cR));
    return p;
}
