#include <algorithm>
#include <filesystem>
#include <optional>

#include "eyes/Blink.h"
#include "newface/EyeWhites.h"
#include "newface/NewFaceForm.h"
#include "tests/unit/Fixture.h"
#include "tools/FaceCheck.h"

namespace {

constexpr std::uint32_t Key = 0xFF00FF, Skin = 0xE0A070, OwnPupil = 0x1E1E1E;
const std::string Before =
    "[Settings]\r\nGuy=1\r\nX=300\r\nY=200\r\nNames=Round,Tall\r\n\r\n"
    "[Round]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY=30\r\n"
    "\r\n[Tall]\r\nNumRegs=1\r\nNumPoints=4\r\nPointList=0,0,60,0,60,100,0,100\r\nSep=7\r\nCenterX=30\r\nCenterY="
    "30\r\n";

// A face filling its picture but for the corners, on a key colour: 80 x 72, with eyes of its own
// (white, a dark pupil in each) centred at (28, 24) and (52, 24), or none.
TBitmap Face(bool eyes) {
    TBitmap b;
    b.Width = 80;
    b.Height = 72;
    b.Pixels.assign(80 * 72, Key);
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 80; ++x) {
            const double dx = (x + 0.5 - 40) / 40.0, dy = (y + 0.5 - 36) / 36.0;
            if (dx * dx + dy * dy > 1.15) continue;
            std::uint32_t c = Skin;
            for (const int ex : {28, 52}) {
                const int e = (x - ex) * (x - ex) + (y - 24) * (y - 24);
                if (eyes && e <= 64) c = e <= 9 ? OwnPupil : 0xFFFFFF;
            }
            b.Pixels[size_t(y) * 80 + size_t(x)] = c;
        }
    return b;
}

class EyeWhitesFormTest : public DivoTest {
protected:
    void SetUp() override {
        Ini(Before);
        Picture(0, 60, 100);
        Picture(1, 60, 100);
        std::filesystem::create_directory("pictures");
        folder.Write("pictures/Eyed.bmp", EncodeBmp24(Face(true)));
        folder.Write("pictures/Blank.bmp", EncodeBmp24(Face(false)));
        Headless::SetOpenDialogHandler(
            [this](TOpenDialog&) -> std::optional<std::string> { return folder.Path() + "/pictures/" + chosen; });
        Headless::SetModalHandler([this](TForm& f) {
            if (auto* n = dynamic_cast<TNewFaceForm*>(&f)) user(*n);
        });
    }
    // The form point in the middle of the face pixel (x, y) as the window shows it.
    static TPoint At(TNewFaceForm& n, std::int32_t x, std::int32_t y) {
        const std::int32_t z = n.Zoom();
        return {n.Picture->Left() + x * z + z / 2, n.Picture->Top() + y * z + z / 2};
    }
    static void PressFace(TNewFaceForm& n, std::int32_t x, std::int32_t y) {
        const TPoint p = At(n, x, y);
        Headless::Press(n, TMouseButton::mbLeft, p.x, p.y);
    }
    // Where the window shows an eye's white.
    static TRect Shown(TNewFaceForm& n, int eye) {
        const TRect b = EyeBox(EyesOf(n.Chosen()), eye);
        const std::int32_t z = n.Zoom(), l = n.Picture->Left(), t = n.Picture->Top();
        return {l + b.Left * z, t + b.Top * z, l + b.Right * z, t + b.Bottom * z};
    }
    std::string chosen = "Eyed.bmp";
    std::function<void(TNewFaceForm&)> user = [](TNewFaceForm& n) {
        PressFace(n, 28, 24);
        PressFace(n, 52, 24);
        Headless::Click(*n.OKButton);
    };
};

// The picture's own pupils are painted over: with the cursor far left and far right each eye
// shows one pupil, the moving one, on its white; the face blinks, its lids the skin's colour;
// the faces checker finds it as sound as a shipped face. A picture without eyes gets the same.
TEST_F(EyeWhitesFormTest, AnAddedFaceShowsOnlyItsMovingPupilsOnItsWhitesAndBlinks) {
    for (const char* picture : {"Eyed.bmp", "Blank.bmp"}) {
        SCOPED_TRACE(picture);
        Ini(Before);
        std::filesystem::remove_all("faces/2.bmp");
        chosen = picture;
        bool shown = false;
        user = [&](TNewFaceForm& n) {
            PressFace(n, 28, 24);
            PressFace(n, 52, 24);
            shown = n.White1->Visible() && n.White2->Visible() && n.White1->BoundsRect() == Shown(n, 0) &&
                    n.White2->BoundsRect() == Shown(n, 1);
            Headless::Click(*n.OKButton);
        };
        TForm1& f = Start();
        app->Run();
        f.AddFace1Click(f.AddFace1);
        EXPECT_TRUE(shown);
        ASSERT_EQ(f.CurrentFace, 2);
        const std::string name = picture == std::string("Eyed.bmp") ? "Eyed" : "Blank";
        TIniFile ini(SettingsFile);
        EXPECT_EQ(ini.ReadInteger(name, "Blink", 0), 1);
        EXPECT_GT(ini.ReadInteger(name, "EyeW", 0), 0);
        const TFaceGeometry& g = f.FaceGeometry;
        EXPECT_TRUE(g.Blink);
        EXPECT_EQ(f.Lid1->Color, Skin);
        EXPECT_EQ(f.Lid2->Color, Skin);

        for (const std::int32_t x : {f.Left() - 3000, f.Left() + f.Width() + 3000}) {
            Headless::SetCursorPos(x, f.Top() + g.LeftEyeY);
            Headless::AdvanceTime(20);
            Headless::PaintPending();
            for (int eye = 0; eye < 2; ++eye) {
                const TRect box = EyeBox(g, eye);
                std::size_t own = 0, pupil = 0;
                TRect dark{box.Right, box.Bottom, box.Left, box.Top};
                for (std::int32_t y = box.Top; y < box.Bottom; ++y)
                    for (std::int32_t px = box.Left; px < box.Right; ++px) {
                        const TColor c = f.Surface().Pixel(px, y);
                        own += c == OwnPupil;
                        if (c != clBlack) continue;
                        ++pupil;
                        dark = {std::min(dark.Left, px), std::min(dark.Top, y), std::max(dark.Right, px + 1),
                                std::max(dark.Bottom, y + 1)};
                    }
                EXPECT_EQ(own, 0u) << "eye " << eye << ", cursor at " << x;
                EXPECT_GT(pupil, 0u);
                EXPECT_LE(dark.Width(), g.PupW);
                EXPECT_LE(dark.Height(), g.PupH);
            }
        }
        bool closed = false;
        for (int tick = 0; tick < 320 && !closed; ++tick) {
            Headless::AdvanceTime(20);
            closed = f.Lid1->Visible() && f.Lid1->Lids() == TLids::Closed;
        }
        EXPECT_TRUE(closed);
        Headless::PaintPending();
        EXPECT_EQ(f.Surface().Pixel(g.LeftEyeX + g.PupW / 2, g.LeftEyeY + 4 + g.PupH / 2), Skin);

        const std::vector<TFaceReport> reports = CheckFaces(folder.Path());
        ASSERT_EQ(reports.size(), 3u);
        const TFaceReport& r = reports[2];
        EXPECT_EQ(r.PupilEscapes, 0);
        EXPECT_EQ(r.LidFaults, std::vector<std::string>{});
        EXPECT_GE(r.PupilTravel, MinPupilTravel);
        EXPECT_LE(r.OutlineDisagreement, 0.01);
        EXPECT_EQ(r.Problems, std::vector<std::string>{});
    }
}

// Shift with Page Up / Down or the keypad's + / - sizes the whites, the plain keys (and the main
// keyboard's + / -, which may take Shift) the pupils; the pupils'
// sizes stop where the whites can't hold them, and a drag on a white's edge sizes both whites.
TEST_F(EyeWhitesFormTest, KeysWithShiftAndADragSizeTheWhitesThePlainKeysThePupils) {
    struct TSizes {
        std::int32_t pupW, eyeW, eyeH;
        bool operator==(const TSizes&) const = default;
    };
    std::vector<TSizes> seen;
    std::optional<TSizes> largest;
    bool dragged = false, shrunk = false, pressInside = false;
    std::string said, then;
    user = [&](TNewFaceForm& n) {
        PressFace(n, 28, 24);
        PressFace(n, 52, 24);
        said = n.Instructions->Caption;
        auto sizes = [&] { return TSizes{n.Chosen().PupW, n.Chosen().EyeW, n.Chosen().EyeH}; };
        seen.push_back(sizes());
        n.OKButton->SetFocus();  // "+" and "-" in the name box are typed
        for (const auto& [key, shift] : std::vector<std::pair<std::uint16_t, TShiftState>>{
                 {vkPrior, ssShift},
                 {vkAdd, ssShift},
                 {vkPrior, 0},
                 {vkOemPlus, ssShift},  // "+" typed with Shift, as on many keyboards
                 {vkNext, ssShift},
                 {vkSubtract, 0}}) {
            Headless::PressKey(n, key, shift);
            seen.push_back(sizes());
        }
        then = n.Instructions->Caption;
        for (int i = 0; i < 60; ++i) Headless::PressKey(n, vkPrior);
        largest = sizes();
        TNewFace bigger = n.Chosen();
        EXPECT_FALSE(SizeEyes({28, 24}, {52, 24}, bigger, bigger.PupW + 1, bigger.PupH + 1, bigger.EyeW, bigger.EyeH));
        for (int i = 0; i < 60; ++i) Headless::PressKey(n, vkNext);

        // A press inside the white, away from its edge, sizes nothing.
        const TSizes before = sizes();
        const TRect white = n.White2->BoundsRect();
        const std::int32_t midY = (white.Top + white.Bottom) / 2;
        Headless::Drag(n, {(white.Left + white.Right) / 2, midY}, {{n.Left() + white.Right + 30, n.Top() + midY}});
        pressInside = sizes() == before;
        // Its right edge pulled out a face pixel, then far: the whites stop as wide as the eyes
        // are apart; then pushed back in.
        Headless::Drag(n, {white.Right - 1, midY}, {{n.Left() + white.Right + n.Zoom() - 1, n.Top() + midY}});
        dragged = n.Chosen().EyeW == before.eyeW + 2 &&
                  std::abs(n.White2->BoundsRect().Right - (white.Right + n.Zoom())) <= n.Zoom();
        Headless::Drag(n, {n.White2->BoundsRect().Right - 1, midY}, {{n.Left() + white.Right + 40, n.Top() + midY}});
        dragged = dragged && n.Chosen().EyeW == 24;
        const TRect grown = n.White2->BoundsRect();
        Headless::Drag(n, {grown.Right - 1, midY}, {{n.Left() + white.Right - 1, n.Top() + midY}});
        shrunk = std::abs(n.Chosen().EyeW - before.eyeW) <= 1;
        Headless::Click(*n.OKButton);
    };
    TForm1& f = Start();
    f.AddFace1Click(f.AddFace1);
    EXPECT_EQ(said, EyesPlacedText);
    EXPECT_EQ(then, WhitesSizedText);
    ASSERT_EQ(seen.size(), 7u);
    const TSizes s = seen[0];
    EXPECT_EQ(seen, (std::vector<TSizes>{s,
                                         {s.pupW, s.eyeW + 1, s.eyeH + 1},
                                         {s.pupW, s.eyeW + 2, s.eyeH + 2},
                                         {s.pupW + 1, s.eyeW + 2, s.eyeH + 2},
                                         {s.pupW + 2, s.eyeW + 2, s.eyeH + 2},
                                         {s.pupW + 2, s.eyeW + 1, s.eyeH + 1},
                                         {s.pupW + 1, s.eyeW + 1, s.eyeH + 1}}));
    ASSERT_TRUE(largest);
    EXPECT_LT(largest->pupW, s.eyeW);
    EXPECT_TRUE(pressInside);
    EXPECT_TRUE(dragged);
    EXPECT_TRUE(shrunk);
    EXPECT_EQ(f.Catalogue.Count(), 3);
}

}  // namespace
