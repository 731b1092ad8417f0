// What the face does, and how often it wakes, while the cursor rests or the face is away.
#include <vector>

#include "eyes/Blink.h"
#include "eyes/Expressions.h"
#include "platform/Random.h"
#include "tests/unit/Fixture.h"

namespace {

// Two faces that change their expression and blink, 60 x 40 and 80 x 60.
const std::string Faces =
    "[Settings]\nGuy=0\nX=300\nY=200\nNames=F,G\n"
    "[F]\nSep=8\nCenterX=30\nCenterY=20\nPupW=4\nPupH=6\nExpr=1\nBlink=1\nEyeW=10\nEyeH=8\n"
    "[G]\nSep=12\nCenterX=40\nCenterY=24\nPupW=4\nPupH=6\nExpr=1\nBlink=1\nEyeW=10\nEyeH=8\n";

class RestTest : public DivoTest {
protected:
    TForm1& Run() {
        Ini(Faces);
        Picture(0, 60, 40);
        Picture(1, 80, 60);
        TForm1& f = Start();
        app->Run();
        return f;
    }
    static int Expression(const TForm1& f) {
        return f.Mouth1->Visible() ? 0 : f.Mouth2->Visible() ? 1 : f.Mouth3->Visible() ? 2 : -1;
    }
    static TRect Pupils(const TForm1& f) { return f.Pupil1->BoundsRect().Union(f.Pupil2->BoundsRect()); }
};

// The expressions as the 20 ms tick always counted them: a pick at the start, and the next on
// the tick on which the count reaches the ticks the last one drew.
std::vector<int> ExpressionsByTick(std::uint32_t seed, int ticks) {
    RandSeed(seed);
    std::vector<int> shown;
    TExpressionPick pick{0, 0};
    for (int tick = 0, count = 0; tick < ticks; ++tick, ++count) {
        if (tick == 0 || count == pick.Ticks) {
            const std::int32_t first = Random();
            pick = PickFromDraws(first, Random());
            count = 0;
        }
        shown.push_back(pick.Expression);
    }
    return shown;
}

// Moving, resting, woken by the system's report and by a check, with the system's timers on
// time or late: the same expressions on the same ticks.
TEST_F(RestTest, TheExpressionsOver3000TicksAreThoseTheTickCountedWhateverTheCursorDoes) {
    const std::vector<int> expected = ExpressionsByTick(7, 3000);
    for (const std::uint32_t late : {0u, 13u}) {
        SCOPED_TRACE(late);
        Headless::Reset();
        Headless::SetTimerLatency(late);
        TForm1& f = Run();
        RandSeed(7);
        f.PickExpression();
        const std::uint64_t start = Headless::Now();
        std::vector<int> shown;
        for (int tick = 0; tick < 3000; ++tick) {
            if (tick < 400) Headless::SetCursorPos(tick, 100);
            if (tick == 1500) Headless::MouseMotion(900, 700);
            if (tick == 2200) Headless::SetCursorPos(10, 10);
            Headless::AdvanceTime(std::uint32_t(start + 20u * std::uint64_t(tick) + late + 1 - Headless::Now()));
            shown.push_back(Expression(f));
        }
        EXPECT_EQ(shown, expected);
    }
}

// A blink wakes the face when its lids change, and at no other tick.
TEST_F(RestTest, ABlinkWakesTheFaceFourTimesOnceForEachChangeOfTheLids) {
    TForm1& f = Run();
    Headless::AdvanceTime(2000);  // the cursor rests
    f.ExpressionDue = Headless::Now() + 60000;
    f.BlinkDue = Headless::Now() + 20;
    f.ArmFaceClock();
    const std::uint64_t begun = f.BlinkDue;
    std::vector<std::pair<std::uint64_t, TLids>> steps;
    const TNotifyEvent step = f.FaceClock->OnTimer;
    f.FaceClock->OnTimer = [&](TObject* s) {
        step(s);
        steps.emplace_back(Headless::Now() - begun, f.Lid1->Lids());
    };
    Headless::AdvanceTime(1000);
    EXPECT_EQ(steps, (std::vector<std::pair<std::uint64_t, TLids>>{
                         {0, TLids::HalfClosed}, {40, TLids::Closed}, {140, TLids::HalfClosed}, {180, TLids::Open}}));
    f.FaceClock->OnTimer = step;
}

// At rest a minute costs four cursor checks a second and the face's own steps: an expression
// every two to four seconds, four lid changes every two to six.
TEST_F(RestTest, AtRestTheFaceWakesForTheChecksExpressionsAndLidChangesAlone) {
    TForm1& f = Run();
    Headless::SetCursorPos(900, 100);
    Headless::AdvanceTime(2000);
    const std::uint64_t events = Headless::TimerEvents(), reads = Headless::CursorReads();
    int picks = 0, lidChanges = 0;
    for (int ms = 0; ms < 60000; ms += 10) {
        const std::uint64_t due = f.ExpressionDue;
        const TLids lids = f.Lid1->Lids();
        Headless::AdvanceTime(10);
        picks += f.ExpressionDue != due;
        lidChanges += f.Lid1->Lids() != lids;
    }
    EXPECT_EQ(Headless::CursorReads() - reads, 240u);
    EXPECT_GE(picks, 15);
    EXPECT_GE(lidChanges, 4 * 10);
    // A pick may come with a lid change, on one wake-up.
    EXPECT_LE(Headless::TimerEvents() - events, 240u + std::uint64_t(picks + lidChanges));
    EXPECT_GE(Headless::TimerEvents() - events, 240u + std::uint64_t(lidChanges));
}

// Hidden by the user or by a locked session, nothing wakes; back, the pupils look at the cursor
// and an expression is picked at once.
TEST_F(RestTest, AwayNothingWakesAndBackThePupilsAndTheExpressionComeAtOnce) {
    enum class Away { Hidden, Locked };
    for (const Away away : {Away::Hidden, Away::Locked}) {
        SCOPED_TRACE(away == Away::Hidden ? "hidden" : "locked");
        Headless::Reset();
        TForm1& f = Run();
        Headless::SetCursorPos(900, 100);
        Headless::AdvanceTime(2000);
        const TRect lookingRight = Pupils(f);
        if (away == Away::Hidden)
            f.Hide1->Click();
        else
            Headless::SessionLock(f, true);
        EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
        EXPECT_FALSE(Mouse->MovesReported());
        const std::uint64_t events = Headless::TimerEvents(), reads = Headless::CursorReads();
        Headless::SetCursorPos(0, 700);
        Headless::AdvanceTime(60000);
        EXPECT_EQ(Headless::TimerEvents(), events);
        EXPECT_EQ(Headless::CursorReads(), reads);
        EXPECT_EQ(Pupils(f), lookingRight);

        if (away == Away::Hidden)
            f.Hide1->Click();
        else
            Headless::SessionLock(f, false);
        EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
        EXPECT_NE(Pupils(f), lookingRight);
        EXPECT_EQ(f.ExpressionDue, Headless::Now() + 20u * std::uint64_t(f.ExpressionTicks));
        EXPECT_TRUE(f.FaceClock->Armed());
        EXPECT_EQ(f.Hide1->Caption, "Hi&de the face");
    }
}

// A lock while the user has the face hidden leaves it hidden at the unlock.
TEST_F(RestTest, AnUnlockShowsNoFaceTheUserHid) {
    TForm1& f = Run();
    f.Hide1->Click();
    Headless::SessionLock(f, true);
    Headless::SessionLock(f, false);
    EXPECT_FALSE(Headless::WindowVisible(f.Handle()));
    EXPECT_FALSE(f.FaceClock->Armed());
    const std::uint64_t reads = Headless::CursorReads();
    Headless::AdvanceTime(10000);
    EXPECT_EQ(Headless::CursorReads(), reads);
}

// However long the cursor has rested, what moves the face under it places the pupils at once.
TEST_F(RestTest, AtRestAFaceSwitchAMoveOrAScaleChangePlacesThePupilsAtOnce) {
    const struct {
        const char* name;
        void (*change)(TForm1&);
    } cases[] = {
        {"face switch", [](TForm1& f) { f.Select1->Items(1)->Click(); }},
        {"move", [](TForm1& f) { f.SetLeft(f.Left() + 300); }},
        {"scale", [](TForm1& f) { f.Size1->Items(2)->Click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless::Reset();
        TForm1& f = Run();
        Headless::SetCursorPos(500, 230);
        Headless::AdvanceTime(10000);
        ASSERT_TRUE(Mouse->MovesReported());
        const std::uint64_t reads = Headless::CursorReads();
        c.change(f);
        const TRect placed = Pupils(f);
        f.LookAt({500, 230});
        EXPECT_EQ(Pupils(f), placed);
        EXPECT_EQ(Headless::CursorReads(), reads);  // from the cursor last seen
    }
}

}  // namespace
