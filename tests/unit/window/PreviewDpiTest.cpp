/*
 * Checks that the face menu's pictures are as high as the monitor's DPI asks for. One test covers
 * the height rule by itself; the other starts the form at 192, looks at the finished pictures,
 * then changes to 96 and opens the menu again.
 */
#include "newface/FacePreview.h"
#include "tests/unit/Fixture.h"

namespace {

TEST(PreviewDpi, TheHeightGrowsWithTheMenusText) {
    // The height is 32 * dpi / 96 rounded down, so 100 gives 33, and it is at least 1 even for a
    // DPI of 0.
    const struct {
        std::int32_t dpi, height;
    } cases[] = {{96, 32},  {120, 40}, {144, 48},  {168, 56}, {192, 64},
                 {240, 80}, {288, 96}, {384, 128}, {100, 33}, {0, 1}};
    for (const auto& c : cases) EXPECT_EQ(PreviewHeightForDpi(c.dpi), c.height) << c.dpi;
}

class PreviewDpiTest : public DivoTest {
protected:
    PreviewDpiTest() {
        Ini("[Settings]\r\nGuy=0\r\nNames=Wide,Small\r\n[Wide]\r\nSep=7\r\n[Small]\r\nSep=7\r\n");
        Picture(0, 60, 100, 0x102030);
        Picture(1, 16, 16, 0x405060);
    }
};

// A 16-pixel face at 192 comes out in 4 x 4 blocks, sharp; the menu opened after a move to
// another monitor shows pictures of that monitor's size.
TEST_F(PreviewDpiTest, ThePicturesAreAsHighAsTheMonitorsMenuRowsAndFollowItsChange) {
    Headless::SetMonitorDpi(192);
    TForm1& f = Start();
    app->Run();
    Headless::AdvanceTime(1);
    const TBitmap& wide = f.Select1->Items(0)->Bitmap;
    // 60 * 64 / 100 = 38.4, rounded down.
    EXPECT_EQ(wide.Width, 38);
    EXPECT_EQ(wide.Height, 64);
    const TBitmap& small = f.Select1->Items(1)->Bitmap;
    ASSERT_EQ(small.Width, 64);
    ASSERT_EQ(small.Height, 64);
    for (std::int32_t y = 0; y < 64; ++y)
        for (std::int32_t x = 0; x < 64; ++x) ASSERT_EQ(small.Pixel(x, y), 0x405060u) << x << "," << y;

    f.DpiChange(96, {0, 0, 1, 1});
    std::int32_t seen = 0;
    Headless::SetPopupChoice([&](TPopupMenu&, TPoint) -> TMenuItem* {
        seen = f.Select1->Items(0)->Bitmap.Height;
        return nullptr;
    });
    Headless::ClickTrayIcon(TMouseButton::mbRight);
    // Read while the menu opens, with no time passed since the change, so the opening itself must
    // renew the pictures.
    EXPECT_EQ(seen, 32);
    EXPECT_EQ(f.Select1->Items(1)->Bitmap.Width, 32);
}

}  // namespace
