/*
 * Checks EyeBox, which gives the rectangle an eye covers from the geometry of the face: first with
 * ordinary sizes, then at the ends of 32 bits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "eyes/Blink.h"

namespace {

TFaceGeometry Eyes(std::int32_t eyeW, std::int32_t eyeH, std::int32_t pupW, std::int32_t pupH) {
    TFaceGeometry g;
    g.LeftEyeX = 30;
    g.RightEyeX = 44;
    g.LeftEyeY = g.RightEyeY = 40;
    g.PupW = pupW;
    g.PupH = pupH;
    g.EyeW = eyeW;
    g.EyeH = eyeH;
    return g;
}

// For the first case the middle is (32, 49), so 14 by 16 spans 32 - 7 to 32 + 7 and 49 - 8 to 49 +
// 8.
TEST(EyeBox, CentredOnTheRestingPupil) {
    // Middles: left (30 + PupW / 2, 47 + PupH / 2), right 14 further; odd sizes put the extra
    // pixel right and below.
    const struct {
        std::int32_t eyeW, eyeH, pupW, pupH;
        int eye;
        TRect box;
    } cases[] = {
        {14, 16, 4, 5, 0, {25, 41, 39, 57}}, {14, 16, 4, 5, 1, {39, 41, 53, 57}}, {13, 9, 4, 5, 0, {26, 45, 39, 54}},
        {12, 12, 3, 7, 0, {25, 44, 37, 56}}, {1, 1, 0, 0, 0, {30, 47, 31, 48}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EyeBox(Eyes(c.eyeW, c.eyeH, c.pupW, c.pupH), c.eye), c.box)
            << c.eyeW << "x" << c.eyeH << " pupil " << c.pupW << "x" << c.pupH << " eye " << c.eye;
}

TEST(EyeBox, HostileNumbersSaturate) {
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    TFaceGeometry g = Eyes(big, big, big, big);
    g.RightEyeX = g.RightEyeY = big;
    const TRect r = EyeBox(g, 1);
    EXPECT_EQ(r.Right, big);
    EXPECT_EQ(r.Bottom, big);
    // Half the pupil is added and half the eye taken off, which cancel out. Clamping the middle
    // before the subtraction would give 1073741824 instead.
    EXPECT_EQ(r.Left, big);
}

}  // namespace
