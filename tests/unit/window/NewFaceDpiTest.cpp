/*
 * Checks that the window for adding a face scales with the monitor's DPI. Open runs the whole path
 * for one picture at one DPI, from a fresh desktop to the opened window, and returns the sizes,
 * bounds and font heights it found. The tests compare such records between DPIs, or against the
 * window's own size. At 192 each measure must be twice that at 96, while the picture's zoom moves
 * in whole steps.
 */
#include <functional>
#include <string>

#include "newface/NewFaceForm.h"
#include "tests/unit/Fixture.h"

namespace {

// A face on a plain ground, w x h.
TBitmap Face(std::int32_t w, std::int32_t h) {
    // For 500 x 420 the skin covers x 101 to 399 and y 71 to 419, that is 299 x 349, and it
    // touches the bottom edge.
    TBitmap b;
    b.Width = w;
    b.Height = h;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
            b.Pixels.push_back(x > w / 5 && x < 4 * w / 5 && y > h / 6 ? 0xE0A070 : 0xFF00FF);
    return b;
}

class NewFaceDpiTest : public DivoTest {
protected:
    struct TLook {
        std::int32_t width = 0, height = 0, zoom = 0;
        std::vector<TRect> bounds;
        std::vector<std::int32_t> fonts;
    };
    // The window as it opens for picture b on a monitor of Dpi.
    TLook Open(std::int32_t dpi, const TBitmap& b) {
        Headless::Reset();
        Ini("[Settings]\r\nGuy=0\r\nNames=Round\r\n\r\n[Round]\r\nSep=7\r\n");
        Picture(0, 60, 100);
        std::filesystem::create_directories("pictures");
        folder.Write("pictures/p.bmp", EncodeBmp24(b));
        // Set after Reset, and before Start so that the form opens at this DPI.
        Headless::SetMonitorDpi(dpi);
        Headless::SetOpenDialogHandler(
            [this](TOpenDialog&) -> std::optional<std::string> { return folder.Path() + "/pictures/p.bmp"; });
        TLook look;
        Headless::SetModalHandler([&](TForm& f) {
            auto* n = dynamic_cast<TNewFaceForm*>(&f);
            if (!n) return;
            look = {n->Width(), n->Height(), n->Zoom(), {}, {}};
            for (const TControl* c : n->Controls()) {
                // Hidden controls stay out of the record, so the bounds compared are those the
                // user sees.
                if (!c->Visible()) continue;
                look.bounds.push_back(c->BoundsRect());
                if (const auto* x = dynamic_cast<const TWinControl*>(c)) look.fonts.push_back(x->Font.Height);
                if (const auto* x = dynamic_cast<const TLabel*>(c)) look.fonts.push_back(x->Font.Height);
            }
            Headless::Click(*n->CancelButton);
        });
        TForm1& f = Start();
        f.AddFace1Click(f.AddFace1);
        // The program goes with its forms before the next call of Open resets the desktop under
        // it.
        app.reset();
        return look;
    }
};

TEST_F(NewFaceDpiTest, At192EverythingIsTwiceAsLargeAndTheZoomTheLargerOfTwoAndTheSmallPictures) {
    const TBitmap big = Face(500, 420);  // cut to about 300 x 350
    const TLook one = Open(96, big), two = Open(192, big);
    EXPECT_EQ(one.zoom, 1);
    EXPECT_EQ(two.zoom, 2);
    EXPECT_EQ(two.width, 2 * one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    // The loop below reads both lists by one index, so a control shown at one DPI alone has to
    // stop the test here.
    ASSERT_EQ(two.bounds.size(), one.bounds.size());
    ASSERT_FALSE(one.bounds.empty());
    for (size_t i = 0; i < one.bounds.size(); ++i) {
        const TRect r = one.bounds[i];
        EXPECT_EQ(two.bounds[i], (TRect{2 * r.Left, 2 * r.Top, 2 * r.Right, 2 * r.Bottom})) << i;
    }
    for (size_t i = 0; i < one.fonts.size(); ++i) EXPECT_EQ(two.fonts[i], 2 * one.fonts[i]) << i;

    // A small picture keeps its zoom where that is larger; between whole factors the picture stays 1x.
    const struct {
        // The zoom is the larger of the picture's own and the whole part of dpi / 96. A side of
        // 200 has 2 of its own, so 192 keeps 2 and 288 gives 3; a side of 500 has 1, and 144 / 96
        // = 1.5 counts as 1.
        std::int32_t dpi, side, zoom;
    } zooms[] = {{96, 200, 2}, {192, 200, 2}, {288, 200, 3}, {144, 500, 1}, {288, 500, 3}};
    for (const auto& z : zooms) EXPECT_EQ(Open(z.dpi, Face(z.side, z.side)).zoom, z.zoom) << z.dpi << " " << z.side;
}

// Between whole factors the pictures keep their size, so the layout has to leave them room.
TEST_F(NewFaceDpiTest, AtEveryDpiTheControlsStayInsideTheWindow) {
    for (const std::int32_t dpi : {120, 144, 168, 240}) {
        const TLook l = Open(dpi, Face(500, 420));
        const TRect client{0, 0, l.width, l.height};
        // The part of r inside the window equals r just when nothing of it sticks out.
        for (const TRect& r : l.bounds) EXPECT_EQ(r.Intersect(client), r) << dpi;
    }
}

}  // namespace
