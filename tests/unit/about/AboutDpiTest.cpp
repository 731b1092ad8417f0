/*
 * Checks how the about dialog is laid out at different monitor resolutions, first through the
 * scaling functions alone, then on the dialog itself in the headless platform. The fixture writes
 * the texts, the settings and a face picture, starts the main window and creates the dialog. Open
 * then sets the dpi, shows the dialog and records its look from inside the modal handler. The
 * tests compare such records with the look at creation, or measure the controls as the last
 * showing left them.
 */
#include "about/about.h"
#include "platform/DpiLayout.h"
#include "tests/unit/Fixture.h"

namespace {

TEST(DpiLayout, LengthsRoundToWholePixelsAndPicturesGrowByWholeFactors) {
    // A length is multiplied by dpi / 96 and rounded to the nearest: 13 at 120 is 16.25 and gives
    // 16, 33 at 168 is 57.75 and gives 58. The negative half -4.5, from -3 at 144, goes away from
    // zero to -5.
    const struct {
        std::int32_t length, dpi, scaled;
    } lengths[] = {{544, 96, 544}, {544, 192, 1088}, {392, 144, 588}, {13, 120, 16},
                   {-8, 144, -12}, {-3, 144, -5},    {33, 168, 58},   {1, 0, 0}};
    for (const auto& c : lengths) EXPECT_EQ(ScaleForLayout(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    // The factor is the whole part of dpi / 96 but at least 1: 191 still gives 1, and so does 0.
    const struct {
        std::int32_t dpi, factor;
    } factors[] = {{96, 1}, {120, 1}, {168, 1}, {191, 1}, {192, 2}, {287, 2}, {288, 3}, {0, 1}};
    for (const auto& c : factors) EXPECT_EQ(PictureFactorForDpi(c.dpi), c.factor) << c.dpi;

    TBitmap b{2, 1, {0x112233, 0x445566}, {255, 0}};
    const TBitmap big = EnlargeBlocks(b, 3);
    ASSERT_EQ(big.Width, 6);
    ASSERT_EQ(big.Height, 3);
    // Each source pixel becomes a 3 x 3 block without blending, its alpha enlarged the same way.
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 6; ++x) {
            EXPECT_EQ(big.Pixel(x, y), x < 3 ? 0x112233u : 0x445566u);
            EXPECT_EQ(big.Alpha[size_t(y * 6 + x)], x < 3 ? 255 : 0);
        }
}

class AboutDpiTest : public DivoTest {
protected:
    AboutDpiTest() {
        for (const char* f : {"help.txt", "guida.txt", "ReadMe.txt", "Leggimi.txt"})
            folder.Write(f, std::string("Text\r\n"));
        // The settings come before Picture, which reads the face's section to place the eye
        // patches, and both before Start runs FormCreate.
        Ini("[Settings]\nGuy=0\nNames=F\n[F]\nSep=7\n");
        Picture(0, 50, 50);
        Start();
        app->CreateForm(AboutBox);
    }
    ~AboutDpiTest() override {
        // AboutBox is a global that outlives the fixture, so it is cleared for the next test once
        // the application is gone.
        app.reset();
        AboutBox = nullptr;
    }
    struct TLook {
        std::int32_t width, height;
        std::vector<TRect> bounds;
        std::vector<std::int32_t> fonts;
        bool operator==(const TLook&) const = default;
    };
    static TLook Look(const TAboutBox& a) {
        TLook l{a.Width(), a.Height(), {}, {}};
        for (const TControl* c : a.Controls()) {
            l.bounds.push_back(c->BoundsRect());
            // A control that is neither a label nor a window control adds no font, so fonts can be
            // shorter than bounds and its indices don't match those of bounds.
            if (const auto* x = dynamic_cast<const TLabel*>(c)) l.fonts.push_back(x->Font.Height);
            if (const auto* x = dynamic_cast<const TWinControl*>(c)) l.fonts.push_back(x->Font.Height);
        }
        return l;
    }
    // What the dialog looks like while it is open on a monitor of Dpi.
    TLook Open(std::int32_t dpi) {
        Headless::SetMonitorDpi(dpi);
        TLook seen{};
        // The handler refers to the local seen, so every Open sets a handler of its own before
        // showing the dialog.
        Headless::SetModalHandler([&](TForm&) {
            seen = Look(*AboutBox);
            Headless::Click(*AboutBox->OKButton);
        });
        AboutBox->ShowText(0);
        return seen;
    }
};

TEST_F(AboutDpiTest, At96AsMadeAt192DoubledWithPicturesInSharpBlocksAndBackAgain) {
    const TLook made = Look(*AboutBox);
    // A copy, because the dialog's own picture is replaced by the enlarged one at 192.
    const TBitmap figure = AboutBox->Image1->Picture.Bitmap();
    EXPECT_EQ(Open(96), made);

    const TLook doubled = Open(192);
    EXPECT_EQ(doubled.width, 1088);
    EXPECT_EQ(doubled.height, 784);
    ASSERT_EQ(doubled.bounds.size(), made.bounds.size());
    for (size_t i = 0; i < made.bounds.size(); ++i) {
        const TRect m = made.bounds[i];
        EXPECT_EQ(doubled.bounds[i], (TRect{2 * m.Left, 2 * m.Top, 2 * m.Right, 2 * m.Bottom})) << i;
    }
    for (size_t i = 0; i < made.fonts.size(); ++i) EXPECT_EQ(doubled.fonts[i], 2 * made.fonts[i]) << i;
    const TBitmap& big = AboutBox->Image1->Picture.Bitmap();
    ASSERT_EQ(big.Width, 2 * figure.Width);
    // Halving the coordinates finds the source pixel of a block: (5, 3) has to equal (2, 1) of the
    // original.
    for (std::int32_t y = 0; y < big.Height; ++y)
        for (std::int32_t x = 0; x < big.Width; ++x) ASSERT_EQ(big.Pixel(x, y), figure.Pixel(x / 2, y / 2));

    // Going back has to restore the exact first look and pixels, so nothing may build up from one
    // change of dpi to the next.
    EXPECT_EQ(Open(96), made);
    EXPECT_EQ(AboutBox->Image1->Picture.Bitmap().Pixels, figure.Pixels);
}

// Between whole factors the pictures keep their size, so the layout has to leave them room.
TEST_F(AboutDpiTest, AtEveryDpiTheControlsStayInsideAndApart) {
    for (const std::int32_t dpi : {120, 144, 168, 192, 240, 288}) {
        Open(dpi);
        const TAboutBox& a = *AboutBox;
        const TRect client{0, 0, a.Width(), a.Height()};
        std::vector<const TControl*> own;
        // Graphic controls are left out: Image1, for one, starts above the client area even at 96.
        for (const TControl* c : a.Controls())
            if (!c->IsGraphic()) own.push_back(c);
        for (size_t i = 0; i < own.size(); ++i) {
            // A rectangle that its intersection with the client area leaves unchanged lies wholly
            // inside it.
            EXPECT_EQ(own[i]->BoundsRect().Intersect(client), own[i]->BoundsRect()) << own[i]->Name << " at " << dpi;
            for (size_t j = i + 1; j < own.size(); ++j)
                EXPECT_TRUE(own[i]->BoundsRect().Intersect(own[j]->BoundsRect()).IsEmpty())
                    << own[i]->Name << " and " << own[j]->Name << " at " << dpi;
        }
        // The standing figure stays right of the text and clear of the button.
        EXPECT_GE(a.Image1->Left(), a.Memo1->BoundsRect().Right) << dpi;
        EXPECT_LE(a.Image1->BoundsRect().Bottom, a.Label6->Top()) << dpi;
    }
}

}  // namespace
