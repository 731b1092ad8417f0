// The cursor's news and one-shot deadlines, on the headless machine's simulated clock.
#include <gtest/gtest.h>

#include <stdexcept>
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

// Reads of the cursor over ms of simulated time.
std::uint64_t ReadsOver(std::uint32_t ms) {
    const std::uint64_t before = Headless::CursorReads();
    Headless::AdvanceTime(ms);
    return Headless::CursorReads() - before;
}

TEST(Mouse, ReadsTheCursorEvery20msWhileItMovesAndEvery250msOnceItHasRestedASecond) {
    Headless::Reset();
    std::vector<TPoint> seen;
    TMouse::TWatch watch = Mouse->WatchMoves([&](TPoint p) { seen.push_back(p); });
    std::uint64_t reads = 0;
    for (int i = 1; i <= 50; ++i) {
        Headless::SetCursorPos(i, 0);
        reads += ReadsOver(20);
        ASSERT_FALSE(Mouse->MovesReported());
    }
    EXPECT_EQ(reads, 50u);
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(ReadsOver(980), 49u);  // the 20 ms pace goes on for a second of rest
    EXPECT_FALSE(Mouse->MovesReported());
    EXPECT_EQ(ReadsOver(20), 1u);
    EXPECT_TRUE(Mouse->MovesReported());  // resting now: the system tells of the first move
    EXPECT_EQ(ReadsOver(10000), 40u);
    EXPECT_EQ(seen.size(), 50u);
    watch = {};
    EXPECT_FALSE(Mouse->MovesReported());
    const std::uint64_t events = Headless::TimerEvents();
    EXPECT_EQ(ReadsOver(10000), 0u);
    EXPECT_EQ(Headless::TimerEvents(), events);
}

// After a rest: the first move is heard at once when the system reports it, within one check
// when it does not (a pen, another program, or Wine, which reports only moves over its own
// windows); either way the cursor is then followed at the 20 ms pace.
TEST(Mouse, TheFirstMoveAfterARestIsHeardAtOnceOrWithinACheck) {
    const struct {
        const char* name;
        bool reported;
        std::uint32_t heardWithin;
    } cases[] = {{"reported", true, 0}, {"not reported", false, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        std::vector<std::uint64_t> heard;
        TMouse::TWatch watch = Mouse->WatchMoves([&](TPoint) { heard.push_back(Headless::Now()); });
        Headless::AdvanceTime(5010);
        ASSERT_TRUE(Mouse->MovesReported());
        const std::uint64_t moved = Headless::Now();
        if (c.reported)
            Headless::MouseMotion(300, 200);
        else
            Headless::SetCursorPos(300, 200);
        Headless::AdvanceTime(c.heardWithin);
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_LE(heard.back() - moved, c.heardWithin);
        EXPECT_FALSE(Mouse->MovesReported());
        Headless::SetCursorPos(310, 200);
        Headless::AdvanceTime(20);
        EXPECT_EQ(heard.size(), 3u);
    }
    // A report that was on its way when the reports were called off reads nothing.
    const std::uint64_t reads = Headless::CursorReads();
    Mouse->Moved();
    EXPECT_EQ(Headless::CursorReads(), reads);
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

TEST(Deadline, ArmedAgainByItsHandlerItKeepsTheMomentsAndAFailingHandlerLeavesNoTimerRunning) {
    Headless::Reset();
    TComponent owner(nullptr);
    TDeadline* d = TComponent::Create<TDeadline>(&owner);
    std::vector<std::uint64_t> fired;
    d->OnTimer = [&](TObject*) {
        fired.push_back(Headless::Now());
        if (fired.size() == 4) throw std::runtime_error("the handler failed");
        d->Arm(Headless::Now() + 40);
    };
    d->Arm(40);
    EXPECT_THROW(Headless::AdvanceTime(300), std::runtime_error);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{40, 80, 120, 160}));
    EXPECT_FALSE(d->Armed());
    const std::uint64_t events = Headless::TimerEvents();
    Headless::AdvanceTime(1000);
    EXPECT_EQ(Headless::TimerEvents(), events);
}

}  // namespace
