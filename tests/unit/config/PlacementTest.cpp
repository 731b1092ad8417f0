/*
 * Checks where a face window is put, given its rectangle and the work areas of the monitors.
 * KeepOnScreen rescues a face that would be out of reach, and PlaceReplacement does so for a face
 * of another size taking the place of the one shown. Both take the areas as plain rectangles, so
 * no real monitors are needed.
 */
#include <gtest/gtest.h>

#include "config/Placement.h"

namespace {

const TRect Primary{0, 0, 1024, 728};  // a taskbar of 40 below
const TRect Right{1024, 0, 2944, 1040};
const TRect LeftAbove{-1280, -1024, 0, -40};

// A face stays put while 32 pixels each way, or its whole size if smaller, lie on a work area. At
// x = 993 only 1024 - 993 = 31 remain, so it moves to 1024 - 200 = 824.
TEST(Placement, AFaceIsNeverLostOffScreen) {
    const struct {
        const char* what;
        std::vector<TRect> areas;
        TRect face;
        TPoint expected;
    } cases[] = {
        {"wholly on the screen", {Primary}, {100, 100, 300, 250}, {100, 100}},
        {"parked half off the right edge", {Primary}, {900, 100, 1100, 250}, {900, 100}},
        {"exactly 32 pixels left on", {Primary}, {992, 696, 1192, 846}, {992, 696}},
        {"31 pixels left on", {Primary}, {993, 100, 1193, 250}, {824, 100}},
        {"far to the left", {Primary}, {-3000, -2000, -2800, -1850}, {0, 0}},
        {"32 pixels above the taskbar", {Primary}, {100, 696, 300, 846}, {100, 696}},
        {"under the taskbar", {Primary}, {100, 710, 300, 860}, {100, 578}},
        {"on the monitor to the right", {Primary, Right}, {2000, 500, 2200, 650}, {2000, 500}},
        {"across two monitors", {Primary, Right}, {1000, 100, 1200, 250}, {1000, 100}},
        {"that monitor unplugged", {Primary}, {2000, 500, 2200, 650}, {824, 500}},
        {"nearest is left of and above", {Primary, LeftAbove}, {-2000, -900, -1800, -750}, {-1280, -900}},
        {"a small face wholly needed", {Primary}, {1010, 100, 1030, 120}, {1004, 100}},
        {"larger than the work area, lost", {Primary}, {-3000, 2000, -1000, 2800}, {0, 0}},
        {"larger than the work area, on it", {Primary}, {-500, 300, 1500, 1100}, {-500, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepOnScreen(c.face, c.areas), c.expected) << c.what;
}

TEST(Placement, AnotherFaceStaysWhollyOnTheMonitorThatHeldTheFaceWholly) {
    const std::vector<TRect> areas{Primary, Right};
    // A wider face near the right edge moves left; one off a monitor's edge stays as parked.
    EXPECT_EQ(PlaceReplacement({900, 100, 1000, 200}, 200, 100, areas), (TPoint{824, 100}));
    // The old face lay wholly on the right monitor, so the new one is pulled in at both edges:
    // 2944 - 200 = 2744 and 1040 - 200 = 840.
    EXPECT_EQ(PlaceReplacement({2800, 900, 2900, 1000}, 200, 200, areas), (TPoint{2744, 840}));
    EXPECT_EQ(PlaceReplacement({980, 100, 1080, 200}, 200, 100, areas), (TPoint{980, 100}));
    // At start-up nothing is shown yet: only the rule against being lost applies.
    EXPECT_EQ(PlaceReplacement({-3000, 50, -3000, 50}, 200, 100, areas), (TPoint{0, 50}));
}

}  // namespace
