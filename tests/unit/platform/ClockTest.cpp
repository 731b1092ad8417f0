// The cursor's news and one-shot deadlines, on the headless machine's simulated clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Application.h"
#include "platform/Timers.h"
#include "platform/headless/Headless.h"

namespace {

TEST(Mouse, EachWatchHearsEachNewPositionOnceUntilItEnds) {
    Headless::Reset();
    Headless::SetCursorPos(10, 20);
    std::vector<TPoint> a, b;
    {
        TMouse::TWatch wa = Mouse->WatchMoves([&](TPoint p) { a.push_back(p); });
        TMouse::TWatch wb = Mouse->WatchMoves([&](TPoint p) { b.push_back(p); });
        Headless::AdvanceTime(19);
        EXPECT_TRUE(a.empty());     // the first look comes with the first poll
        Headless::AdvanceTime(81);  // a resting cursor is told of once
        Headless::SetCursorPos(30, 40);
        Headless::SetCursorAvailable(false);
        Headless::AdvanceTime(100);  // hidden: nothing, and no error
        Headless::SetCursorAvailable(true);
        Headless::AdvanceTime(20);
        wb = {};
        Headless::SetCursorPos(50, 60);
        Headless::AdvanceTime(20);
        EXPECT_EQ(Mouse->LastCursorPos(), (TPoint{50, 60}));
    }
    EXPECT_EQ(a, (std::vector<TPoint>{{10, 20}, {30, 40}, {50, 60}}));
    EXPECT_EQ(b, (std::vector<TPoint>{{10, 20}, {30, 40}}));
    EXPECT_FALSE(Mouse->LastCursorPos());  // nobody watched meanwhile: nothing is known
    EXPECT_TRUE(Headless::Log().empty());
}

TEST(Deadline, FiresOnceAtTheMomentItWasLastArmedFor) {
    Headless::Reset();
    TComponent owner(nullptr);
    TDeadline* d = TComponent::Create<TDeadline>(&owner);
    std::vector<std::uint64_t> fired;
    d->OnTimer = [&](TObject*) { fired.push_back(Headless::Now()); };
    d->Arm(50);
    d->Arm(30);  // the later arming counts
    Headless::AdvanceTime(200);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{30}));
    EXPECT_FALSE(d->Armed());
    d->Arm(100);  // already past: as soon as may be
    Headless::AdvanceTime(5);
    d->Arm(300);
    d->Disarm();
    Headless::AdvanceTime(500);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{30, 201}));
}

}  // namespace
