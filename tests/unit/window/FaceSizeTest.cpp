/*
 * Checks that a face at scale k is its 1x picture with every pixel turned into a k by k block, and
 * that the scale comes from the Size setting or, when that is automatic, from the monitor's DPI.
 * The arithmetic is tested first without a window, then SetFaceScale on a live form, then the Size
 * menu and DpiChange that lead to it. Pupils and mouse positions are worked out in picture pixels,
 * so screen offsets are divided by the scale. A change of scale on a running form keeps the
 * window's middle, as far as the screen allows.
 */
#include "config/Placement.h"
#include "eyes/Pupils.h"
#include "tests/support/ExampleFace.h"
#include "tests/unit/Fixture.h"
#include "window/FaceSize.h"

namespace {

// The DPI is divided by 96 and rounded, then held to 1 to 4: 239 / 96 is just under 2.5 and gives
// 2, 240 gives 3, and 480 would give 5 but stays at 4. Zero and negative values give 1.
TEST(FaceSize, ScaleForDpiIsTheNearestWholeNumberWithHalvesUp) {
    const struct {
        std::int32_t dpi, scale;
    } cases[] = {{96, 1},  {120, 1}, {144, 2}, {168, 2}, {192, 2}, {239, 2}, {240, 3},
                 {288, 3}, {336, 4}, {384, 4}, {480, 4}, {0, 1},   {-96, 1}};
    for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

TEST(FaceSize, PupilsAtTwoLookFromThePictureAndBlockUnderTheCursor) {
    // Window at 400, 300: the cursor's offsets halved, rounding down also left of and above it.
    const struct {
        // For x = 399 the offset is -1, and half of it rounded down is -1. Rounding towards zero
        // would give 0 and make picture column 0 three screen pixels wide, offsets -1 to 1,
        // instead of two.
        std::int32_t x, y, pictureX, pictureY;
    } cases[] = {{400, 300, 0, 0},   {401, 301, 0, 0},   {399, 299, -1, -1},     {397, 302, -2, 1},
                 {560, 420, 80, 60}, {561, 421, 80, 60}, {1000, 100, 300, -100}, {-5000, 9000, -2700, 4350}};
    const TFaceGeometry g = ExampleFace();
    for (const auto& c : cases) {
        EXPECT_EQ(PlacePupilsAtScale(c.x, c.y, 400, 300, 2, g), PlacePupils(c.pictureX, c.pictureY, 0, 0, g))
            << c.x << "," << c.y;
        // At scale 1 the result must equal that of the unscaled function.
        EXPECT_EQ(PlacePupilsAtScale(c.x, c.y, 400, 300, 1, g), PlacePupils(c.x, c.y, 400, 300, g));
    }
}

// Two pieces, one with a hole, and slanted edges that scaling the corners would get wrong.
const std::string Pieces =
    "[Settings]\nGuy=0\nX=300\nY=200\nNames=F\n"
    "[F]\nNumRegs=3\nNumPoints=5,4,3\n"
    "PointList=0,0,60,0,70,45,5,70,0,40,20,20,40,20,40,40,20,40,75,50,99,60,80,99\n"
    "Sep=8\nCenterX=30\nCenterY=30\nPupW=4\nPupH=5\nExpr=0\n";

class FaceSizeWindowTest : public DivoTest {};

TEST_F(FaceSizeWindowTest, TheRegionAtEveryScaleIsTheFirstOneInBlocks) {
    Ini(Pieces);
    Picture(0, 100, 100);
    TForm1& f = Start();
    // A copy, since the window's region changes with each scale below.
    const TPixelMask one = *Headless::WindowRegion(f.Handle());
    ASSERT_GT(one.Count(), 0u);
    // Ending with 1 after 3 shows that the original region comes back without loss.
    for (const std::int32_t k : {2, 3, 1}) {
        f.SetFaceScale(k);
        ASSERT_EQ(f.Width(), 100 * k);
        const TPixelMask* scaled = Headless::WindowRegion(f.Handle());
        ASSERT_NE(scaled, nullptr);
        std::size_t differ = 0;
        for (std::int32_t y = 0; y < 100 * k; ++y)
            for (std::int32_t x = 0; x < 100 * k; ++x) differ += scaled->Contains(x, y) != one.Contains(x / k, y / k);
        EXPECT_EQ(differ, 0u) << k;
        // The loop looks only inside the window's rectangle; the total also catches region pixels
        // outside it.
        EXPECT_EQ(scaled->Count(), one.Count() * std::size_t(k * k)) << k;
    }
}

TEST_F(FaceSizeWindowTest, EveryPixelOfTheFaceIsABlockAndThePupilsStandAtTwiceTheirPlace) {
    Ini(Pieces);
    Picture(0, 100, 100);
    TForm1& f = Start();
    app->Run();
    Headless::SetCursorPos(700, 100);
    Headless::AdvanceTime(20);
    Headless::PaintPending();
    // Copied as the 1x reference, whereas `two` below refers to the form's current surface.
    const TSurface one = f.Surface();
    const TRect pupil = f.Pupil1->BoundsRect();
    f.SetFaceScale(2);
    Headless::PaintPending();
    // The window moved to keep its middle: the cursor is at another offset, the pupils look anew.
    const TPupilPlacement p = PlacePupils((700 - f.Left()) / 2, (100 - f.Top()) / 2, 0, 0, f.FaceGeometry);
    EXPECT_EQ(f.Pupil1->Left(), p.Left1);
    EXPECT_EQ(f.Pupil1->Top(), p.Top1);
    // Puts the cursor at the same picture offset as before, (400, -100). The added 1 picks the far
    // pixel of the block: 801 and -199 halve, rounded down, to 400 and -100.
    Headless::SetCursorPos(f.Left() + 2 * (700 - 300) + 1, f.Top() + 2 * (100 - 200) + 1);
    Headless::AdvanceTime(20);
    Headless::PaintPending();
    // The pupil's bounds are the same as at 1x, so controls keep picture coordinates and only the
    // painted surface is enlarged.
    EXPECT_EQ(f.Pupil1->BoundsRect(), pupil);
    const TSurface& two = f.Surface();
    ASSERT_EQ(two.Width(), 200);
    std::size_t differ = 0;
    for (std::int32_t y = 0; y < 200; ++y)
        for (std::int32_t x = 0; x < 200; ++x) differ += two.Pixel(x, y) != one.Pixel(x / 2, y / 2);
    EXPECT_EQ(differ, 0u);
}

TEST_F(FaceSizeWindowTest, AScaleKeepsTheMiddleWithinTheScreenAndMoveModeHoldsTheNewMiddle) {
    Ini(Pieces);
    Picture(0, 100, 100);
    TForm1& f = Start();
    app->Run();
    f.SetFaceScale(2);
    // The 100 x 100 window at (300, 200) has its middle at (350, 250), and 200 x 200 around that
    // starts at (250, 150).
    EXPECT_EQ(f.BoundsRect(), (TRect{250, 150, 450, 350}));
    f.SetFaceScale(1);
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 400, 300}));
    f.SetBounds(950, 700, 100, 100);  // partly off the 1024 x 768 screen's corner
    f.SetFaceScale(4);
    EXPECT_EQ(f.Width(), 400);
    // KeepOnScreen returning the window's own corner means that nothing is left to correct.
    EXPECT_EQ(KeepOnScreen(f.BoundsRect(), Screen->WorkAreas()), (TPoint{f.Left(), f.Top()}));
    f.SetFaceScale(3);
    f.SetBounds(100, 100, 300, 300);
    f.Move1Click(nullptr);
    Headless::SetCursorPos(500, 400);
    Headless::AdvanceTime(60);
    // The middle follows the cursor at the new size: 500 - 300 / 2 = 350 and 400 - 300 / 2 = 250.
    EXPECT_EQ(f.BoundsRect(), (TRect{350, 250, 650, 550}));
    // A press on the face at 3x lands where the picture is, and ends move mode.
    EXPECT_TRUE(Headless::Press(f, TMouseButton::mbLeft, 3 * 50, 3 * 50));
    EXPECT_FALSE(f.MoveTimer->Enabled());
    // The hole is outside the window's region at 3x as well, so the press doesn't reach the form.
    EXPECT_FALSE(Headless::Press(f, TMouseButton::mbLeft, 3 * 30, 3 * 30));  // the hole
    Headless::MoveMouse(f, 3 * 10, 3 * 10);
    EXPECT_EQ(Headless::ShownHint(f), "Right click for menu");
}

}  // namespace

namespace {

class FaceSizeChoiceTest : public DivoTest {};

// Only a single digit from 0 to 4 counts. "02" and "2x" are not read as 2, and 0 stands for
// automatic.
TEST_F(FaceSizeChoiceTest, SizeIsReadAsChosenAndAnythingElseIsAutomatic) {
    const struct {
        const char* line;  // the [Settings] line, none for nullptr
        std::int32_t size;
    } cases[] = {{nullptr, 0},  {"Size=0", 0},  {"Size=1", 1},  {"Size=2", 2}, {"Size=3", 3},  {"Size=4", 4},
                 {"Size=5", 0}, {"Size=-1", 0}, {"Size=2x", 0}, {"Size=", 0},  {"Size=02", 0}, {"Size=two", 0}};
    for (const auto& c : cases) {
        Ini(std::string("[Settings]\nGuy=0\n") + (c.line ? std::string(c.line) + "\n" : ""));
        TIniFile ini(SettingsFile);
        EXPECT_EQ(ReadFaceSize(ini), c.size) << (c.line ? c.line : "none");
    }
}

const std::string OneFace = "[Settings]\nGuy=0\nX=300\nY=200\nNames=F\n[F]\nSep=8\nCenterX=30\nCenterY=30\nExpr=0\n";

TEST_F(FaceSizeChoiceTest, TheSizeMenuChoosesWritesOnlySizeAndARestartKeepsIt) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    ASSERT_EQ(f.Size1->Count(), 5);
    std::vector<std::string> captions;
    for (int i = 0; i < 5; ++i) {
        captions.push_back(f.Size1->Items(i)->Caption);
        EXPECT_TRUE(f.Size1->Items(i)->RadioItem);
        EXPECT_EQ(f.Size1->Items(i)->Checked(), i == 0);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"&Automatic", "&1x", "&2x", "&3x", "&4x"}));
    // An item's index is also its size, with 0 for automatic.
    f.Size1->Items(3)->Click();
    EXPECT_EQ(f.BoundsRect(), (TRect{240, 160, 420, 280}));
    EXPECT_TRUE(f.Size1->Items(3)->Checked());
    EXPECT_FALSE(f.Size1->Items(0)->Checked());
    // Only the Size line is added, at the end of its section. X and Y keep their old values
    // although the window has moved to (240, 160).
    EXPECT_EQ(ReadIni(),
              "[Settings]\nGuy=0\nX=300\nY=200\nNames=F\nSize=3\n[F]\nSep=8\nCenterX=30\nCenterY=30\nExpr=0\n");
    f.Exit1->Click();
    TForm1& again = Start();
    EXPECT_EQ(again.Width(), 180);
    EXPECT_TRUE(again.Size1->Items(3)->Checked());
    again.Size1->Items(0)->Click();
    EXPECT_EQ(again.Width(), 60);
    // Going back to automatic writes 0 and keeps the key.
    EXPECT_EQ(TIniFile(SettingsFile).ReadString("Settings", "Size", ""), "0");
}

TEST_F(FaceSizeChoiceTest, AnExitAfterNoChoiceKeepsEveryByteAndJunkStaysAutomatic) {
    // Once with no Size line and once with an unusable one, whose spacing and text must survive
    // the exit unchanged.
    for (const std::string& size : {std::string(), std::string("Size = junk\r\n")}) {
        Headless::Reset();
        const std::string text = "[Settings]\r\nGuy=0\r\nX=300\r\nY=200\r\n" + size +
                                 "Names=F\r\n[F]\r\nSep=8\r\nCenterX=30\r\nCenterY=30\r\nExpr=0\r\n";
        Ini(text);
        Picture(0, 60, 40);
        // Fixes the automatic scale at 1, so the width of 60 below shows that junk was not taken
        // for a size.
        Headless::SetMonitorDpi(96);
        TForm1& f = Start();
        app->Run();
        EXPECT_EQ(f.Width(), 60);
        EXPECT_TRUE(f.Size1->Items(0)->Checked());
        f.Exit1->Click();
        EXPECT_EQ(ReadIni(), text);
    }
}

TEST_F(FaceSizeChoiceTest, AutomaticFollowsTheMonitorAndAChoiceOverridesIt) {
    Ini(OneFace);
    Picture(0, 60, 40);
    Headless::SetMonitorDpi(192);
    TForm1& f = Start();
    app->Run();
    // At start-up the saved X and Y stay the top left corner; the middle is kept only by later
    // changes of scale.
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 420, 280}));
    f.Size1->Items(1)->Click();
    EXPECT_EQ(f.Width(), 60);
    f.DpiChange(288, f.BoundsRect());
    EXPECT_EQ(f.Width(), 60);  // chosen, not automatic
    f.Size1->Items(0)->Click();
    // The DPI of 288 that arrived while 1x was chosen was remembered: 288 / 96 = 3, and 3 * 60 =
    // 180. The simulated monitor's 192 would have given 120.
    EXPECT_EQ(f.Width(), 180);
}

TEST_F(FaceSizeChoiceTest, ADpiChangeKeepsTheMiddleAndWaitsForADragOrMoveModeToEnd) {
    Ini(OneFace);
    Picture(0, 60, 40);
    TForm1& f = Start();
    app->Run();
    ASSERT_EQ(f.BoundsRect(), (TRect{300, 200, 360, 240}));
    // The rectangle passed in is deliberately absurd: the new bounds come from the window's own
    // middle, (330, 220), and not from it.
    f.DpiChange(192, {0, 0, 1, 1});
    EXPECT_EQ(f.BoundsRect(), (TRect{270, 180, 390, 260}));
    f.DpiChange(96, {0, 0, 1, 1});
    EXPECT_EQ(f.BoundsRect(), (TRect{300, 200, 360, 240}));
    // During a drag: the face keeps its size until the release.
    Headless::SetCursorPos(310, 210);
    ASSERT_TRUE(Headless::Press(f, TMouseButton::mbLeft, 10, 10));
    f.DpiChange(192, {0, 0, 1, 1});
    EXPECT_EQ(f.Width(), 60);
    // The release applies the postponed scale, again around the middle.
    f.MouseUp(TMouseButton::mbLeft, 0, 10, 10);
    EXPECT_EQ(f.BoundsRect(), (TRect{270, 180, 390, 260}));
    // In move mode: until the click that ends it, then the middle where it was left.
    f.Move1Click(nullptr);
    f.DpiChange(96, {0, 0, 1, 1});
    Headless::SetCursorPos(600, 400);
    Headless::AdvanceTime(60);
    // Still 120 x 80 around the cursor, as the change to 96 DPI is waiting.
    EXPECT_EQ(f.BoundsRect(), (TRect{540, 360, 660, 440}));
    ASSERT_TRUE(Headless::Press(f, TMouseButton::mbLeft, 60, 40));
    EXPECT_EQ(f.BoundsRect(), (TRect{570, 380, 630, 420}));
    // Near the screen's corner the larger face stays within reach.
    f.SetBounds(1000, 740, 60, 40);
    // The middle, (1030, 760), lies beyond the screen's right edge at 1024, so keeping it exactly
    // would leave much of the 240 x 160 face out of reach.
    f.DpiChange(384, {0, 0, 1, 1});
    EXPECT_EQ(f.Width(), 240);
    EXPECT_EQ(KeepOnScreen(f.BoundsRect(), Screen->WorkAreas()), (TPoint{f.Left(), f.Top()}));
}

}  // namespace
