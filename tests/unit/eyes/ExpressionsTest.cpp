/*
 * Checks where a face's expression overlays are placed, how two random draws become a pick, and
 * how the form shows one expression after another. The plain tests call the layout and pick
 * functions directly. The form tests set FaceGeometry first, then pick or place the overlays, and
 * move the Headless clock by hand, so due times can be checked to the millisecond. They read the
 * result from ExpressionDue, ExpressionTicks and the overlay images' visibility.
 */
#include <set>

#include "eyes/Expressions.h"
#include "platform/Random.h"
#include "tests/support/ExampleFace.h"
#include "tests/unit/Fixture.h"

namespace {

TFaceGeometry Eyes() {
    TFaceGeometry g = ExampleFace();
    g.HasExpressions = true;
    return g;
}

TEST(LayOutOverlays, FaceThree) {
    const TOverlayLayout l = LayOutOverlays(Eyes(), 3);
    EXPECT_EQ(l.Mouth1, (TPoint{77, 88}));
    EXPECT_EQ(l.Mouth2, (TPoint{75, 87}));
    EXPECT_EQ(l.Mouth3, (TPoint{77, 90}));
    EXPECT_EQ(l.Leye, (TPoint{61, 64}));
    EXPECT_EQ(l.Reye, (TPoint{139, 64}));
    EXPECT_EQ(l.Elbow1, (TPoint{90, 50}));
    EXPECT_EQ(l.Elbow2, (TPoint{127, 50}));
}

// The expected tops follow 49 + face / 2 in whole numbers: faces 2 and 3 both give 50, face 5
// gives 49 + 2 = 51.
TEST(LayOutOverlays, BrowsSinkWithTheFaceNumber) {
    for (const auto& [face, top] : std::vector<std::pair<int, int>>{{0, 49}, {1, 49}, {2, 50}, {3, 50}, {5, 51}}) {
        EXPECT_EQ(LayOutOverlays(Eyes(), face).Elbow1.y, top) << face;
        EXPECT_EQ(LayOutOverlays(Eyes(), face).Elbow2.y, top) << face;
    }
}

TEST(PickFromDraws, Bounds) {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // The draws 99 and 100 sit on either side of a wrap at 100, and top is the largest value a
    // draw can have. The exact values below agree with 100 + a % 100 and b % 3: 150 gives 150
    // ticks, 5 gives expression 2.
    for (const auto& [a, b] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {99, 2}, {100, 3}, {top, top}}) {
        const TExpressionPick p = PickFromDraws(a, b);
        EXPECT_GE(p.Ticks, 100);
        EXPECT_LE(p.Ticks, 199);
        EXPECT_GE(p.Expression, 0);
        EXPECT_LE(p.Expression, 2);
    }
    EXPECT_EQ(PickFromDraws(150, 5).Ticks, 150);
    EXPECT_EQ(PickFromDraws(150, 5).Expression, 2);
}

TEST(RandomGenerator, DrawsAreNonNegativeAndEvenlySpread) {
    RandSeed(12345);
    int buckets[3] = {};
    int ticks[10] = {};
    // The fixed seed makes the counts the same on every run. An even spread puts 30000 / 3 = 10000
    // draws in a bucket and 30000 / 10 = 3000 in a group of ten ticks; a draw ending in 57 counts
    // in group 5.
    for (int i = 0; i < 30000; ++i) {
        const std::int32_t a = Random();
        // Must stop the test here: a negative draw would have a negative remainder and index
        // before the arrays.
        ASSERT_GE(a, 0);
        ++buckets[a % 3];
        ++ticks[(a % 100) / 10];
    }
    for (int n : buckets) EXPECT_NEAR(n, 10000, 400);
    for (int n : ticks) EXPECT_NEAR(n, 3000, 250);
    RandSeed(12345);
    const std::int32_t first = Random();
    RandSeed(12345);
    EXPECT_EQ(Random(), first);
}

class ExpressionTest : public DivoTest {
protected:
    // Names come out in the order of this list, not in the order shown, so the expected lists
    // below must keep it too.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (TImage* i : {form->Mouth1, form->Mouth2, form->Mouth3, form->Elbow1, form->Elbow2, form->Leye, form->Reye})
            if (i->Visible()) names.push_back(i->Name);
        return names;
    }
};

TEST_F(ExpressionTest, EachPickShowsExactlyItsExpression) {
    TForm1& f = Bare();
    f.FaceGeometry = Eyes();
    const std::vector<std::vector<std::string>> expressions = {
        {"Mouth1", "Leye", "Reye"}, {"Mouth2"}, {"Mouth3", "Elbow1", "Elbow2"}};
    // Collects the distinct sets shown. If the three are equally likely, the chance that 60 picks
    // miss one is below one in a billion.
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 60; ++i) {
        f.PickExpression();
        EXPECT_EQ(f.ExpressionDue, Headless::Now() + 20u * std::uint64_t(f.ExpressionTicks));
        EXPECT_GE(f.ExpressionTicks, 100);
        EXPECT_LE(f.ExpressionTicks, 199);
        const auto shown = Shown();
        EXPECT_NE(std::find(expressions.begin(), expressions.end(), shown), expressions.end());
        seen.insert(shown);
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Each expression lasts its ExpressionTicks of 20 ms from the moment its period began, not
// from when a late timer got round to it.
TEST_F(ExpressionTest, EachPeriodEndsExactlyItsTicksOf20msAfterItBegan) {
    for (const std::uint32_t late : {0u, 13u}) {
        SCOPED_TRACE(late);
        TForm1& f = Bare();
        f.FaceGeometry = Eyes();
        Headless::AdvanceTime(7);  // a pick between two of the cursor's polls
        Headless::SetTimerLatency(late);
        f.PickExpression();
        std::uint64_t begun = Headless::Now();
        for (int period = 0; period < 5; ++period) {
            const std::uint64_t end = begun + 20u * std::uint64_t(f.ExpressionTicks);
            ASSERT_EQ(f.ExpressionDue, end);
            // Stops one millisecond before the late timer is due. With 150 ticks and a latency of
            // 13, a period begun at t ends at t + 3000; the clock halts at t + 3012 and the pick
            // must come at t + 3013.
            Headless::AdvanceTime(std::uint32_t(end + late - Headless::Now() - 1));
            ASSERT_EQ(f.ExpressionDue, end) << "picked early in period " << period;
            Headless::AdvanceTime(1);
            ASSERT_NE(f.ExpressionDue, end) << "not picked at the end of period " << period;
            // Counts on from the nominal end, not from Now(), which is already late milliseconds
            // further; otherwise the expected times would drift by 13 ms a period.
            begun = end;
        }
        Headless::SetTimerLatency(0);
    }
}

TEST_F(ExpressionTest, PlaceOverlaysPositionsThemAndPicksAtOnce) {
    TForm1& f = Bare();
    f.FaceGeometry = Eyes();
    f.CurrentFace = 3;
    Headless::AdvanceTime(77);
    f.PlaceOverlays();
    EXPECT_EQ(f.ExpressionDue, 77u + 20u * std::uint64_t(f.ExpressionTicks));
    EXPECT_FALSE(Shown().empty());
    EXPECT_EQ((TPoint{f.Elbow1->Left(), f.Elbow1->Top()}), (TPoint{90, 50}));
    EXPECT_EQ((TPoint{f.Mouth2->Left(), f.Mouth2->Top()}), (TPoint{75, 87}));
    EXPECT_EQ(f.Elbow1->Width(), 25);
    EXPECT_EQ(f.Mouth2->Width(), 23);
    EXPECT_EQ(f.Mouth2->Height(), 14);
}

TEST_F(ExpressionTest, AFaceWithoutExpressionsHidesThemAndKeepsThemHidden) {
    TForm1& f = Bare();
    f.FaceGeometry = Eyes();
    f.PlaceOverlays();
    f.FaceGeometry.HasExpressions = false;
    f.PlaceOverlays();
    EXPECT_TRUE(Shown().empty());
    // Remembers the seed's first draw, then seeds again. The 8000 ms that follow outlast the
    // longest period, 199 * 20 = 3980 ms, so a pick still pending would have used up that draw.
    RandSeed(5);
    const std::int32_t first = Random();
    RandSeed(5);
    Headless::AdvanceTime(400 * 20);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Random(), first);  // no pick drew from the generator meanwhile
}

}  // namespace
