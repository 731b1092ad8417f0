#include "eyes/Pupils.h"
#include "tests/support/ExampleFace.h"
#include "tests/unit/Fixture.h"

namespace {

TEST(PlacePupils, EveryCaseBitForBit) {
    // Window at 400, 300; eye centres 80 and 120 at y 60.
    const struct {
        const char* what;
        std::int32_t x, y;
        TPupilPlacement expected;  // Left1, Top1, Left2, Top2
    } cases[] = {
        {"up and right", 700, 250, {82, 65, 128, 64}},
        {"down and left", 300, 500, {73, 70, 118, 70}},
        {"level, far right", 600, 360, {83, 67, 130, 67}},
        {"level, far left", 200, 360, {70, 67, 117, 67}},
        {"nose side, nearer than Dim", 489, 360, {89, 67, 117, 67}},
        {"nose side, at Dim", 490, 360, {83, 67, 117, 67}},
        {"centre column, far above", 480, 100, {80, 62, 120, 62}},
        {"centre column, 4096 above", 480, -3736, {80, 61, 120, 62}},
        {"on the left eye's centre", 480, 360, {81, 67, 117, 67}},
        {"on the right eye's centre", 520, 360, {83, 67, 121, 67}},
    };
    const TFaceGeometry g = ExampleFace();
    for (const auto& c : cases) {
        const TPupilPlacement p = PlacePupils(c.x, c.y, 400, 300, g);
        EXPECT_EQ(p.Left1, c.expected.Left1) << c.what;
        EXPECT_EQ(p.Top1, c.expected.Top1) << c.what;
        EXPECT_EQ(p.Left2, c.expected.Left2) << c.what;
        EXPECT_EQ(p.Top2, c.expected.Top2) << c.what;
    }
}

TEST(PlacePupils, NegativeProductsTruncateTowardZero) {
    // Down and left: the left eye's vertical product is -3.684, which moves the pupil down by 3.
    const TPupilPlacement p = PlacePupils(300, 500, 400, 300, ExampleFace());
    EXPECT_EQ(p.Top1, 60 + 3 + 7);
}

TEST(PlacePupils, ExtremePositionsStayDefined) {
    TFaceGeometry g = ExampleFace();
    g.LeftEyeX = std::numeric_limits<std::int32_t>::max();
    g.DimY = std::numeric_limits<std::int32_t>::min();
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const std::int32_t small = std::numeric_limits<std::int32_t>::min();
    // The differences need 33 bits, and a negative DimY turns the vertical reach around: the
    // pupils go a billion pixels up for a cursor far below.
    const TPupilPlacement p = PlacePupils(small, big, big, small, g);
    EXPECT_EQ(p.Left1, 2147483639);
    EXPECT_EQ(p.Top1, -1191209533);
    EXPECT_EQ(p.Left2, 118);
    EXPECT_EQ(p.Top2, -1518500157);
}

class TickTest : public DivoTest {};

TEST_F(TickTest, EveryNewCursorPositionPlacesBothPupilsAgainstTheWindow) {
    TForm1& f = Bare();
    f.FaceGeometry = ExampleFace();
    f.SetBounds(400, 300, 200, 200);
    Headless::SetCursorPos(700, 250);
    Headless::AdvanceTime(20);
    EXPECT_EQ(f.Pupil1->Left(), 82);
    EXPECT_EQ(f.Pupil1->Top(), 65);
    EXPECT_EQ(f.Pupil2->Left(), 128);
    EXPECT_EQ(f.Pupil2->Top(), 64);
    // The system is asked every 20 ms, not in between.
    for (const TPoint cursor : {TPoint{300, 500}, TPoint{700, 250}, TPoint{600, 360}}) {
        Headless::SetCursorPos(cursor.x, cursor.y);
        const TPupilPlacement p = PlacePupils(cursor.x, cursor.y, 400, 300, f.FaceGeometry);
        Headless::AdvanceTime(19);
        EXPECT_NE((TPoint{f.Pupil1->Left(), f.Pupil1->Top()}), (TPoint{p.Left1, p.Top1})) << cursor.x;
        Headless::AdvanceTime(1);
        EXPECT_EQ((TPoint{f.Pupil1->Left(), f.Pupil1->Top()}), (TPoint{p.Left1, p.Top1})) << cursor.x;
        EXPECT_EQ((TPoint{f.Pupil2->Left(), f.Pupil2->Top()}), (TPoint{p.Left2, p.Top2})) << cursor.x;
    }
}

// A resting cursor leaves no pupil stale: they follow the window, the face and its eyes at once.
TEST_F(TickTest, ThePupilsLookAgainWhenTheWindowOrTheFaceChangesUnderAStillCursor) {
    Ini("[Settings]\nGuy=0\nX=400\nY=300\nNames=A,B\n[A]\nCenterX=100\nSep=20\nCenterY=60\n"
        "[B]\nCenterX=60\nSep=10\nCenterY=40\n");
    Picture(0, 200, 200);
    Picture(1, 200, 200);
    Headless::SetCursorPos(700, 250);
    TForm1& f = Start();
    app->Run();
    Headless::AdvanceTime(20);
    const auto expect = [&](const char* what) {
        const TPupilPlacement p = PlacePupils(700, 250, f.Left(), f.Top(), f.FaceGeometry);
        EXPECT_EQ((TRect{f.Pupil1->Left(), f.Pupil1->Top(), f.Pupil2->Left(), f.Pupil2->Top()}),
                  (TRect{p.Left1, p.Top1, p.Left2, p.Top2}))
            << what;
    };
    expect("at start");
    EXPECT_EQ(f.Pupil1->Left(), 82);
    f.SetBounds(500, 100, f.Width(), f.Height());
    expect("the window moved");
    f.GuyClick(f.Select1->Items(1));
    expect("another face");
}

// A locked workstation hides the cursor: nothing is reported and the pupils stay, but the
// expressions go on changing on time.
TEST_F(TickTest, AnUnreadableCursorLeavesThePupilsButNotTheExpressions) {
    TForm1& f = Bare();
    f.FaceGeometry = ExampleFace();
    f.FaceGeometry.HasExpressions = true;
    Headless::SetCursorAvailable(false);
    f.PickExpression();
    const std::uint64_t due = f.ExpressionDue;
    Headless::AdvanceTime(std::uint32_t(due - Headless::Now()));
    EXPECT_EQ(f.Pupil1->Left(), 128);
    EXPECT_EQ(f.Pupil1->Top(), 32);
    EXPECT_EQ(f.ExpressionDue, due + 20u * std::uint64_t(f.ExpressionTicks));
    EXPECT_TRUE(Log().empty());
}

TEST_F(TickTest, AStillCursorPaintsNothing) {
    TForm1& f = Bare();
    f.FaceGeometry = ExampleFace();
    f.SetBounds(400, 300, 200, 200);
    f.Show();
    Headless::SetCursorPos(700, 250);
    Headless::AdvanceTime(20);
    Headless::ResetPaintedPixels();
    Headless::AdvanceTime(200);
    EXPECT_EQ(Headless::PaintedPixels(), 0u);
    // A move repaints around the pupils' old and new boxes, not the window.
    Headless::SetCursorPos(300, 500);
    Headless::AdvanceTime(20);
    EXPECT_GT(Headless::PaintedPixels(), 0u);
    EXPECT_LT(Headless::PaintedPixels(), 200u * 200u / 20u);
}

}  // namespace
