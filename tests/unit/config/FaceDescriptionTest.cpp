/*
 * Writes small ini files, loads a face section from them and compares the geometry that comes out.
 * WithFace puts the face under test at index 0 and a fixed face G at index 1, then calls
 * LoadSettings, because LoadFaceDescription takes an index into the Names read there. The polygons
 * expected for short or badly separated lists follow from the rules the ReadNumber test pins down.
 * The geometry belongs to the form and outlives a load, so some tests load one face after another
 * to see what remains.
 */
#include "config/FaceDescription.h"
#include "tests/unit/Fixture.h"

namespace {

// Positions count from 1, and the step over a separator is taken even at the end of the text:
// "12,34" read from 4 gives 34 and leaves 7, though the last digit is at 5. Each call therefore
// moves on, and reading past the end gives 0. A minus is just another separator, so "-7" read from
// 1 gives 0 and leaves 2.
TEST(ReadNumber, ScansOneRunAndConsumesOneSeparator) {
    const struct {
        std::string text;
        std::int32_t pos, value, after;
    } cases[] = {
        {"12,34", 1, 12, 4},
        {"12,34", 4, 34, 7},
        {"12,34", 7, 0, 8},
        {",5", 1, 0, 2},
        {"-7", 1, 0, 2},
        {"", 1, 0, 2},
        {"3;4", 1, 3, 3},
        {"1 2", 2, 0, 3},
        {"2147483647", 1, 2147483647, 12},
        {"2147483648", 1, 2147483647, 12},  // saturates
        {"99999999999999999999999", 1, 2147483647, 25},
    };
    for (const auto& c : cases) {
        std::int32_t pos = c.pos;
        EXPECT_EQ(ReadNumber(c.text, pos), c.value) << c.text << " at " << c.pos;
        EXPECT_EQ(pos, c.after) << c.text << " at " << c.pos;
    }
}

class FaceDescriptionTest : public DivoTest {
protected:
    // The keys become the whole body of [F]. G holds three triangles along the diagonal, (1,1) to
    // (9,9), so any point it leaves behind can be told from F's own.
    TForm1& WithFace(const std::string& keys) {
        Ini("[Settings]\nNames=F,G\n[F]\n" + keys +
            "\n[G]\nNumRegs=3\nNumPoints=3,3,3\n"
            "PointList=1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9\n");
        TForm1& f = Bare();
        f.LoadSettings();
        return f;
    }
    // Copies only the first RegionPointCount[r] points, so whatever the fixed-size array holds
    // after them does not enter a comparison.
    static std::vector<TPoint> Polygon(const TFaceGeometry& g, int r) {
        return std::vector<TPoint>(g.RegionPoints[r], g.RegionPoints[r] + g.RegionPointCount[r]);
    }
};

// The eyes lie Sep to either side of CenterX: 40 - 18 = 22 and 40 + 18 = 58, both at the height
// CenterY. The eight numbers of the first count of 4 are used up before the second polygon starts
// at 90,10.
TEST_F(FaceDescriptionTest, WorkedExample) {
    TForm1& f = WithFace(
        "NumRegs=2\nNumPoints=4,3\nPointList=0,0,80,0,80,120,0,120,90,10,110,10,100,30\nSep=18\nCenterX=40\n"
        "CenterY=35\nDim=9\nDim2=4\nDimY=5\nPupW=4\nPupH=6\nExpr=0");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    const TFaceGeometry& g = f.FaceGeometry;
    EXPECT_EQ(g.NumRegs, 2);
    EXPECT_EQ(Polygon(g, 0), (std::vector<TPoint>{{0, 0}, {80, 0}, {80, 120}, {0, 120}}));
    EXPECT_EQ(Polygon(g, 1), (std::vector<TPoint>{{90, 10}, {110, 10}, {100, 30}}));
    EXPECT_EQ(g.RegionPointCount[2], 0);
    EXPECT_EQ(g.LeftEyeX, 22);
    EXPECT_EQ(g.RightEyeX, 58);
    EXPECT_EQ(g.LeftEyeY, 35);
    EXPECT_EQ(g.RightEyeY, 35);
    EXPECT_EQ(g.Dim, 9);
    EXPECT_EQ(g.Dim2, 4);
    EXPECT_EQ(g.DimY, 5);
    EXPECT_EQ(g.PupW, 4);
    EXPECT_EQ(g.PupH, 6);
    EXPECT_FALSE(g.HasExpressions);
    EXPECT_TRUE(MessageBoxes().empty());
}

// Expr=0 keeps the section from being empty, which would be fatal, and sets nothing else checked
// here but HasExpressions. The eyes at 94 and 106 are 6 to either side of 100.
TEST_F(FaceDescriptionTest, DefaultsForASectionWithOnlyExpr) {
    TForm1& f = WithFace("Expr=0");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    const TFaceGeometry& g = f.FaceGeometry;
    EXPECT_EQ(g.NumRegs, 1);
    EXPECT_EQ(g.RegionPointCount[0], 0);
    EXPECT_EQ(g.LeftEyeX, 94);
    EXPECT_EQ(g.RightEyeX, 106);
    EXPECT_EQ(g.LeftEyeY, 100);
    EXPECT_EQ(g.Dim, 10);
    EXPECT_EQ(g.Dim2, 3);
    EXPECT_EQ(g.DimY, 6);
    EXPECT_EQ(g.PupW, 3);
    EXPECT_EQ(g.PupH, 3);
    EXPECT_FALSE(g.HasExpressions);
}

// A value that is no number falls back to the default, which is 1 for Expr, whereas a readable
// number other than 1 turns expressions off.
TEST_F(FaceDescriptionTest, ExprOtherThanOneMeansNoExpressionsButGarbageMeansOne) {
    for (const auto& [value, expected] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"2", false}, {"yes", true}, {"", true}}) {
        TForm1& f = WithFace("Expr=" + value);
        ASSERT_TRUE(f.LoadFaceDescription(0));
        EXPECT_EQ(f.FaceGeometry.HasExpressions, expected) << value;
    }
}

// Blink defaults to off, so "yes" does not switch it on as it does for Expr. EyeW and EyeH are
// stored as read even when they rule blinking out: -3 stays -3, and only an absent or unreadable
// size becomes 0.
TEST_F(FaceDescriptionTest, BlinkNeedsOneAndALidOfAtLeastOnePixel) {
    const struct {
        std::string keys;
        bool blink;
        std::int32_t eyeW, eyeH;
    } cases[] = {
        {"Blink=1\nEyeW=14\nEyeH=16", true, 14, 16},
        {"Blink=1\nEyeW=1\nEyeH=1", true, 1, 1},
        {"", false, 0, 0},
        {"EyeW=14\nEyeH=16", false, 14, 16},
        {"Blink=2\nEyeW=14\nEyeH=16", false, 14, 16},
        {"Blink=yes\nEyeW=14\nEyeH=16", false, 14, 16},
        {"Blink=1\nEyeW=14", false, 14, 0},
        {"Blink=1\nEyeW=0\nEyeH=16", false, 0, 16},
        {"Blink=1\nEyeW=-3\nEyeH=16", false, -3, 16},
        {"Blink=1\nEyeW=14\nEyeH=tall", false, 14, 0},
    };
    for (const auto& c : cases) {
        TForm1& f = WithFace("Expr=0\n" + c.keys);
        ASSERT_TRUE(f.LoadFaceDescription(0));
        EXPECT_EQ(f.FaceGeometry.Blink, c.blink) << c.keys;
        EXPECT_EQ(f.FaceGeometry.EyeW, c.eyeW) << c.keys;
        EXPECT_EQ(f.FaceGeometry.EyeH, c.eyeH) << c.keys;
    }
}

// In "10, 20" the comma ends the 10 and the space then counts as an empty number, so the first
// point is (10,0) and every later number shifts by one place. Numbers missing at the end read as
// 0: "1,2,3" gives (1,2) and (3,0), and a missing count gives a polygon without points.
TEST_F(FaceDescriptionTest, SeparatorsAndShortLists) {
    TForm1& f = WithFace("NumPoints=3\nPointList=10, 20,30,40,50,60");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(Polygon(f.FaceGeometry, 0), (std::vector<TPoint>{{10, 0}, {20, 30}, {40, 50}}));

    TForm1& g = WithFace("NumRegs=2\nNumPoints=2\nPointList=1,2,3");
    ASSERT_TRUE(g.LoadFaceDescription(0));
    EXPECT_EQ(Polygon(g.FaceGeometry, 0), (std::vector<TPoint>{{1, 2}, {3, 0}}));
    EXPECT_EQ(g.FaceGeometry.RegionPointCount[1], 0);
}

TEST_F(FaceDescriptionTest, AtMostFourPolygons) {
    TForm1& f = WithFace("NumRegs=7\nNumPoints=1,1,1,1,1\nPointList=1,1,2,2,3,3,4,4,5,5");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(f.FaceGeometry.NumRegs, 4);
    EXPECT_EQ(Polygon(f.FaceGeometry, 3), (std::vector<TPoint>{{4, 4}}));
}

// G is loaded first and F second into the same geometry. With NumRegs=1 only polygon 0 is
// overwritten, and with NumRegs=0 none is, so code that draws must stop at NumRegs and not go by
// the point counts.
TEST_F(FaceDescriptionTest, PolygonsBeyondNumRegsKeepWhatTheyHeld) {
    TForm1& f = WithFace("NumRegs=1\nNumPoints=3\nPointList=10,10,20,20,30,30");
    ASSERT_TRUE(f.LoadFaceDescription(1));
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(f.FaceGeometry.NumRegs, 1);
    EXPECT_EQ(Polygon(f.FaceGeometry, 0), (std::vector<TPoint>{{10, 10}, {20, 20}, {30, 30}}));
    EXPECT_EQ(Polygon(f.FaceGeometry, 1), (std::vector<TPoint>{{4, 4}, {5, 5}, {6, 6}}));
    EXPECT_EQ(Polygon(f.FaceGeometry, 2), (std::vector<TPoint>{{7, 7}, {8, 8}, {9, 9}}));

    TForm1& g = WithFace("NumRegs=0");
    ASSERT_TRUE(g.LoadFaceDescription(1));
    ASSERT_TRUE(g.LoadFaceDescription(0));
    EXPECT_EQ(g.FaceGeometry.NumRegs, 0);
    EXPECT_EQ(Polygon(g.FaceGeometry, 0), (std::vector<TPoint>{{1, 1}, {2, 2}, {3, 3}}));
}

// The list holds 203 points for the first polygon and 200 are kept. The other three, six numbers
// in all, must still be read past, or the second polygon would start at 200,200 instead of 7,8.
TEST_F(FaceDescriptionTest, ACountAbove200IsCutAndItsSurplusConsumed) {
    std::string points;
    for (int k = 0; k < 203; ++k) points += std::to_string(k) + "," + std::to_string(k) + ",";
    points += "7,8,9,10,11,12";
    TForm1& f = WithFace("NumRegs=2\nNumPoints=203,3\nPointList=" + points);
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(f.FaceGeometry.RegionPointCount[0], 200);
    EXPECT_EQ(f.FaceGeometry.RegionPoints[0][199], (TPoint{199, 199}));
    EXPECT_EQ(Polygon(f.FaceGeometry, 1), (std::vector<TPoint>{{7, 8}, {9, 10}, {11, 12}}));
}

// The count saturates at 2147483647. Skipping its surplus one point at a time would take over two
// billion steps, while the list ends after one point; the kept points beyond it are 0,0.
TEST_F(FaceDescriptionTest, AHugeCountEndsAtOnce) {
    TForm1& f = WithFace("NumPoints=99999999999\nPointList=1,2");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(f.FaceGeometry.RegionPointCount[0], 200);
    EXPECT_EQ(f.FaceGeometry.RegionPoints[0][0], (TPoint{1, 2}));
    EXPECT_EQ(f.FaceGeometry.RegionPoints[0][1], (TPoint{0, 0}));
}

// The left eye would be at 2147483647 + 2147483648 = 4294967295, which is cut to the largest
// 32-bit value. The right one, 2147483647 - 2147483648, fits as -1, so the sums need more than 32
// bits and are clamped afterwards.
TEST_F(FaceDescriptionTest, HostileNumbersDoNotOverflow) {
    TForm1& f = WithFace("Sep=-2147483648\nCenterX=2147483647\nCenterY=2147483647");
    ASSERT_TRUE(f.LoadFaceDescription(0));
    EXPECT_EQ(f.FaceGeometry.LeftEyeX, 2147483647);
    EXPECT_EQ(f.FaceGeometry.RightEyeX, -1);
}

// A section holding only a comment counts as missing too. The file says Guy=1 and X=5 while the
// form shows face 0 at 11, so reading back 0 and 11 proves that the running state was saved before
// Terminate, with Names left as it was.
TEST_F(FaceDescriptionTest, AMissingSectionIsFatalAndChangesNothing) {
    for (const std::string keys : {"", "; only a comment"}) {
        Headless::Reset();
        Ini("[Settings]\nGuy=1\nX=5\nY=6\nNames=F,Gone\n[F]\nSep=1\n[Gone]\n" + keys + "\n");
        TForm1& f = Bare();
        f.LoadSettings();
        f.SetBounds(11, 12, 1, 1);
        ASSERT_TRUE(f.LoadFaceDescription(0));
        const std::int32_t leftEye = f.FaceGeometry.LeftEyeX;
        // Drops what the set-up logged, so the exact list below holds the entries of the failing
        // load alone.
        Headless::ClearLog();
        EXPECT_FALSE(f.LoadFaceDescription(1));
        EXPECT_EQ(f.FaceGeometry.LeftEyeX, leftEye);
        EXPECT_EQ(f.CurrentFace, 0);
        EXPECT_EQ(Log(), (std::vector<std::string>{
                             "MessageBox Fatal Error|Can't load selected face.\nPlease re-install the program.",
                             "Write ./glimsy.ini", "Terminate"}));
        TIniFile ini("./glimsy.ini");
        EXPECT_EQ(ini.ReadInteger("Settings", "Guy", -1), 0);
        EXPECT_EQ(ini.ReadInteger("Settings", "X", -1), 11);
        EXPECT_EQ(ini.ReadString("Settings", "Names", ""), "F,Gone");
    }
}

}  // namespace
