/*
 * Checks the small pictures beside the faces in the selection menu: their size, colour and
 * transparency, and when they appear. The fixture writes four faces before the form starts, one
 * with a picture that can't be read. The tests then look at the menu items after the face shows,
 * from inside an opened menu, and after a face is removed. Seen turns an item into plain values
 * and Expect compares those with the wanted ones.
 */
#include "tests/unit/Fixture.h"

namespace {

// Round shows its left half only; Mine was added by the user; Broken's picture is no picture.
const std::string Faces =
    "[Settings]\r\nGuy=0\r\nNames=Round,Mine,Tall,Broken\r\n\r\n"
    "[Round]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,30,0,30,100,0,100\r\nSep=7\r\n"
    "[Mine]\r\nSep=7\r\nAdded=1\r\n[Tall]\r\nSep=7\r\n[Broken]\r\nSep=7\r\n";

class MenuPreviewTest : public DivoTest {
protected:
    MenuPreviewTest() {
        Ini(Faces);
        Picture(0, 60, 100, 0x102030);
        Picture(1, 64, 64, 0x405060);
        Picture(2, 40, 160, 0x708090);
        folder.Write("faces/3.bmp", std::string("BM not really"));
    }
    // Plain values rather than a reference to the item, so that what a menu showed while it was
    // open can be checked after it has closed.
    struct TSeen {
        std::string caption;
        std::int32_t w, h;
        std::uint32_t colour;                // of the top-left pixel
        std::uint8_t leftAlpha, rightAlpha;  // at the middle row's ends
    };
    static TSeen Seen(const TMenuItem& item) {
        const TBitmap& b = item.Bitmap;
        // A face without a usable picture gives zeros, which is what the tests expect of Broken;
        // it also keeps the pixel reads below off an empty bitmap.
        if (b.Empty()) return {item.Caption, 0, 0, 0, 0, 0};
        // Alpha is one run of rows. For a 19 x 32 picture the middle row starts at 16 * 19 = 304
        // and its right end is 304 + 18 = 322.
        const size_t row = size_t(b.Height / 2) * size_t(b.Width);
        return {item.Caption, b.Width, b.Height, b.Pixel(0, 0), b.Alpha[row], b.Alpha[row + size_t(b.Width) - 1]};
    }
    static void Expect(const TMenuItem& item, const TSeen& want) {
        const TSeen s = Seen(item);
        EXPECT_EQ(s.caption, want.caption);
        EXPECT_EQ(s.w, want.w) << want.caption;
        EXPECT_EQ(s.h, want.h) << want.caption;
        EXPECT_EQ(s.colour, want.colour) << want.caption;
        EXPECT_EQ(s.leftAlpha, want.leftAlpha) << want.caption;
        EXPECT_EQ(s.rightAlpha, want.rightAlpha) << want.caption;
    }
};

// The pictures come once the face shows, so that hundreds of them don't hold it back.
TEST_F(MenuPreviewTest, EachFaceItemShowsItsPictureCutToItsOutlineOnceTheFaceShows) {
    TForm1& f = Start();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.Select1->Items(i)->Bitmap.Empty()) << i;
    app->Run();
    EXPECT_TRUE(Headless::WindowVisible(f.Handle()));
    Headless::AdvanceTime(1);
    // 60 x 100 scaled to 32 high gives 60 * 32 / 100 = 19 wide, rounded down. The outline ends at
    // x = 30 of 60, so the left end is opaque and the right end clear.
    Expect(*f.Select1->Items(0), {"Round", 19, 32, 0x102030, 255, 0});
    Expect(*f.Select1->Items(1), {"Mine", 32, 32, 0x405060, 255, 255});
    Expect(*f.Select1->Items(2), {"Tall", 8, 32, 0x708090, 255, 255});
    Expect(*f.Select1->Items(3), {"Broken", 0, 0, 0, 0, 0});
    EXPECT_TRUE(f.Select1->Items(0)->Checked());
    EXPECT_TRUE(f.N2->Bitmap.Empty());
    EXPECT_TRUE(f.AddFace1->Bitmap.Empty());
}

// Opened before the pictures came, from the icon or the face: the menu shows them all the same.
TEST_F(MenuPreviewTest, AMenuOpenedBeforeThePicturesCameShowsThem) {
    for (const bool fromTheFace : {false, true}) {
        Headless::Reset();
        TForm1& f = Start();
        app->Run();
        std::vector<TSeen> seen;
        // Runs while the menu is open, with no time advanced since Run, so the pictures must have
        // been made by the opening itself. Returning null chooses no item.
        Headless::SetPopupChoice([&](TPopupMenu&, TPoint) -> TMenuItem* {
            for (int i = 0; i < 4; ++i) seen.push_back(Seen(*f.Select1->Items(i)));
            return nullptr;
        });
        if (fromTheFace)
            Headless::Press(f, TMouseButton::mbRight, 10, 50);
        else
            Headless::ClickTrayIcon(TMouseButton::mbRight);
        // Four entries show that the menu opened once; the checks below index into them.
        ASSERT_EQ(seen.size(), 4u) << fromTheFace;
        EXPECT_EQ(seen[0].w, 19) << fromTheFace;
        EXPECT_EQ(seen[2].h, 32) << fromTheFace;
        EXPECT_EQ(seen[3].w, 0) << fromTheFace;
    }
}

TEST_F(MenuPreviewTest, AfterARemovalTheItemsAfterItShowTheNextFacesPictures) {
    TForm1& f = Start();
    f.GuyClick(f.Select1->Items(1));
    // The removal asks before it acts, so the answer has to be ready first.
    Headless::SetMessageBoxAnswer(mrYes);
    f.RemoveFace1Click(f.RemoveFace1);
    ASSERT_EQ(f.Catalogue.Count(), 3);
    Expect(*f.Select1->Items(0), {"Round", 19, 32, 0x102030, 255, 0});
    Expect(*f.Select1->Items(1), {"Tall", 8, 32, 0x708090, 255, 255});
    Expect(*f.Select1->Items(2), {"Broken", 0, 0, 0, 0, 0});
    // The separator follows the three faces left, so no item of the removed face stays behind.
    EXPECT_EQ(f.Select1->Items(3), f.N2);
}

}  // namespace
