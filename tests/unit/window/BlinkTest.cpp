#include <set>

#include "eyes/Blink.h"
#include "platform/Random.h"
#include "tests/unit/Fixture.h"

namespace {

// One face, 80 x 60, its eyes' middles at (32, 30) and (48, 30); the fixture's eyes reach from
// row 27 - DimY down, the lids' boxes (EyeH=8) from row 26.
std::string Face(const std::string& extra, int dimY = 2) {
    return "[Settings]\nGuy=0\nX=300\nY=200\nNames=Round\n"
           "[Round]\nNumRegs=1\nNumPoints=4\nPointList=0,0,80,0,80,60,0,60\nSep=8\nCenterX=38\nCenterY=20\n"
           "PupW=4\nPupH=6\nDimY=" +
           std::to_string(dimY) + "\n" + extra;
}

TEST(Blink, LidsOverABlinkTickByTick) {
    const TLids H = TLids::HalfClosed, C = TLids::Closed, O = TLids::Open;
    const TLids expected[] = {O, H, H, C, C, C, C, C, H, H, O, O};
    for (int tick = -1; tick <= 10; ++tick) EXPECT_EQ(LidsAt(tick), expected[tick + 1]) << tick;
    TBlinkClock clock(42);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t ticks = clock.NextInterval();
        ASSERT_GE(ticks, 100);
        ASSERT_LE(ticks, 300);
    }
}

class BlinkTest : public DivoTest {
protected:
    // Which lids show on each of the next ticks.
    std::vector<TLids> Ticks(TForm1& f, int n) {
        std::vector<TLids> seen;
        for (int i = 0; i < n; ++i) {
            Headless::AdvanceTime(20);
            EXPECT_EQ(f.Lid1->Lids(), f.Lid2->Lids());
            seen.push_back(f.Lid1->Visible() ? f.Lid1->Lids() : TLids::Open);
        }
        return seen;
    }
};

TEST_F(BlinkTest, AFaceThatBlinksClosesBothEyesForNineTicksEveryTwoToSixSeconds) {
    Ini(Face("Expr=0\nBlink=1\nEyeW=10\nEyeH=8\n"));
    Picture(0, 80, 60, 0xC08050);
    TForm1& f = Start();
    app->Run();
    EXPECT_EQ(f.Lid1->BoundsRect(), (TRect{27, 26, 37, 34}));
    EXPECT_EQ(f.Lid2->BoundsRect(), (TRect{43, 26, 53, 34}));
    EXPECT_EQ(f.Lid1->Color, 0xC08050u);  // the face above the eye
    const std::vector<TLids> seen = Ticks(f, 1000);
    std::vector<int> starts;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != TLids::Open && (i == 0 || seen[i - 1] == TLids::Open)) starts.push_back(int(i));
    ASSERT_GE(starts.size(), 3u);
    for (size_t k = 0; k < starts.size(); ++k) {
        const int s = starts[k];
        if (s + 9 >= int(seen.size())) break;
        for (int t = 0; t <= 9; ++t) EXPECT_EQ(seen[size_t(s + t)], LidsAt(t)) << "blink " << k << " tick " << t;
        if (k > 0) {
            EXPECT_GE(s - starts[k - 1], 100 + 9 - 1);
            EXPECT_LE(s - starts[k - 1], 300 + 9);
        }
    }
}

// Every lid step keeps to the 20 ms steps counted from the start, however late the system's
// timer comes.
TEST_F(BlinkTest, ALateTimerShiftsNoLidStep) {
    Ini(Face("Expr=1\nBlink=1\nEyeW=10\nEyeH=8\n"));
    Picture(0, 80, 60, 0xC08050);
    Headless::SetTimerLatency(13);
    TForm1& f = Start();
    app->Run();
    int steps = 0;
    std::uint64_t due = f.BlinkDue;
    for (int ms = 0; ms < 14000; ++ms) {
        Headless::AdvanceTime(1);
        if (f.BlinkDue == due) continue;
        ++steps;
        ASSERT_EQ(f.BlinkDue % 20, 0u) << f.BlinkDue;
        // The step came late, and shows what its own moment shows.
        ASSERT_EQ(Headless::Now(), due + 13);
        ASSERT_EQ(f.Lid1->Lids(), LidsAt(f.BlinkTick));
        due = f.BlinkDue;
    }
    EXPECT_GE(steps, 2 * 4);  // two blinks, a step at each change of the lids
}

// Two rows above its box, exactly: the skin when the eye starts one row above the box, the
// eye's own colour when it starts two rows above.
TEST_F(BlinkTest, TheLidsTakeThePicturesColourTwoRowsAboveTheirBox) {
    const TColor skin = 0xC08050;
    const struct {
        int dimY;
        TColor lid;
    } cases[] = {{2, skin}, {3, EyeColour(skin)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dimY);
        Headless::Reset();
        Ini(Face("Expr=0\nBlink=1\nEyeW=10\nEyeH=8\n", c.dimY));
        Picture(0, 80, 60, skin);
        TForm1& f = Start();
        app->Run();
        ASSERT_EQ(f.Lid1->Top(), 26);
        EXPECT_EQ(f.Lid1->Color, c.lid);
        EXPECT_EQ(f.Lid2->Color, c.lid);
    }
}

TEST_F(BlinkTest, TheLidsPaintOverTheEyesAndNothingElseRepaints) {
    Ini(Face("Expr=0\nBlink=1\nEyeW=10\nEyeH=8\n"));
    Picture(0, 80, 60, 0xC08050);
    TForm1& f = Start();
    app->Run();
    Headless::SetCursorPos(340, 230);
    Headless::AdvanceTime(20);
    Headless::PaintPending();
    f.BlinkDue = Headless::Now() + 20;  // the next blink begins on the next step
    f.ArmFaceClock();
    const struct {
        TLids lids;
        TColor middle, above;  // at the eye's middle row, and two rows above it
    } steps[] = {{TLids::HalfClosed, LashColor, 0xC08050},
                 {TLids::HalfClosed, LashColor, 0xC08050},
                 {TLids::Closed, LashColor, 0xC08050}};
    for (const auto& s : steps) {
        Headless::ResetPaintedPixels();
        Headless::AdvanceTime(20);
        Headless::PaintPending();
        ASSERT_EQ(f.Lid1->Lids(), s.lids);
        EXPECT_EQ(f.Surface().Pixel(32, 30), s.middle);
        EXPECT_EQ(f.Surface().Pixel(32, 28), s.above);
        // The pupils stay still: only the two lids' boxes may repaint, as one rectangle around both.
        const TRect both = f.Lid1->BoundsRect().Union(f.Lid2->BoundsRect());
        EXPECT_LE(Headless::PaintedPixels(), std::size_t(both.Width()) * std::size_t(both.Height()));
    }
    // Closed, the lid covers the pupil below the lash line too.
    EXPECT_EQ(f.Surface().Pixel(32, 32), 0xC08050u);
}

TEST_F(BlinkTest, BlinkingDrawsNothingFromTheExpressionsGenerator) {
    const auto expressions = [this](const std::string& keys) {
        Ini(Face(keys));
        Picture(0, 80, 60);
        TForm1& f = Start();
        app->Run();
        RandSeed(7);
        f.PickExpression();
        std::vector<int> shown;
        for (int i = 0; i < 3000; ++i) {
            Headless::AdvanceTime(20);
            shown.push_back(f.Mouth1->Visible() + 2 * f.Mouth2->Visible() + 4 * f.Mouth3->Visible());
        }
        return shown;
    };
    const std::vector<int> plain = expressions("Expr=1\n");
    EXPECT_EQ(expressions("Expr=1\nBlink=1\nEyeW=10\nEyeH=8\n"), plain);
    EXPECT_GT(std::set<int>(plain.begin(), plain.end()).size(), 1u);
}

TEST_F(BlinkTest, AFaceWithoutBlinkNeverShowsItsLids) {
    Ini(Face("Expr=1\n"));
    Picture(0, 80, 60);
    TForm1& f = Start();
    app->Run();
    for (const TLids l : Ticks(f, 700)) ASSERT_EQ(l, TLids::Open);
    EXPECT_FALSE(f.Lid1->Visible());
}

}  // namespace

namespace {

// The opaque overlays are drawn on the shipped yellow: on another skin their background is that skin.
TEST(OpaqueOverlays, TakeTheSkinUnderTheirCornerAndStayAsDrawnOnYellow) {
    for (const TColor skin : {TColor(0xFFE99A), TColor(0x8D5524)}) {
        Headless::Reset();
        Headless::TTempFolder folder;
        folder.Write("glimsy.ini", Face("Expr=1\n"));
        TBitmap face;
        face.Width = 80;
        face.Height = 60;
        face.Pixels.assign(80 * 60, skin);
        folder.Write("faces/0.bmp", EncodeBmp24(face));
        TApplication app;
        TForm1* f = nullptr;
        app.CreateForm(f);
        for (TImage* opaque : {f->Mouth1, f->Leye, f->Reye}) {
            TPicture drawn;
            drawn.LoadFromResourceName(opaque->Name);
            const TBitmap& own = drawn.Bitmap();
            const TBitmap& shown = opaque->Picture.Bitmap();
            const std::uint32_t background = own.Pixel(0, own.Height - 1);
            ASSERT_EQ(shown.Pixels.size(), own.Pixels.size());
            for (size_t i = 0; i < own.Pixels.size(); ++i)
                ASSERT_EQ(shown.Pixels[i], own.Pixels[i] == background ? skin : own.Pixels[i])
                    << opaque->Name << " " << i;
        }
    }
}

}  // namespace
