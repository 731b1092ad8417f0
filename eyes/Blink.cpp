#include "eyes/Blink.h"

#include "config/Saturate.h"

TRect EyeBox(const TFaceGeometry& g, int Eye) {
    const std::int64_t eyeX = Eye == 0 ? g.LeftEyeX : g.RightEyeX, eyeY = Eye == 0 ? g.LeftEyeY : g.RightEyeY;
    const std::int64_t cx = eyeX + g.PupW / 2, cy = eyeY + 7 + g.PupH / 2;
    const std::int64_t left = cx - g.EyeW / 2, top = cy - g.EyeH / 2;
    return {Sat32(left), Sat32(top), Sat32(left + g.EyeW), Sat32(top + g.EyeH)};
}
