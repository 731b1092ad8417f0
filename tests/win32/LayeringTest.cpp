/*
 * Checks on a real window how a form's alpha blending and click-through show in its extended
 * styles, and that its region survives the changes. Each test drives the fixture's one form
 * through its setters, then asks the system, not the form, what came of it. One changes a window
 * already on screen, the other sets both before the first Show.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/WindowShape.h"
#include "platform/win32/Handles.h"

namespace {

constexpr LONG Layering = WS_EX_LAYERED | WS_EX_TRANSPARENT;

class LayeringTest : public ::testing::Test {
protected:
    LayeringTest() {
        form = TComponent::Create<TForm>(&app);
        form->FormStyle = TFormStyle::fsStayOnTop;
        form->Caption = "Layering test";
        form->SetBounds(200, 200, 80, 60);
    }
    HWND Wnd() { return reinterpret_cast<HWND>(form->Handle()); }
    // Masked to the two bits under test, so that the form's other extended styles don't upset the
    // comparisons.
    LONG Ex() { return ::GetWindowLongA(Wnd(), GWL_EXSTYLE) & Layering; }
    TApplication app;
    TForm* form;
};

TEST_F(LayeringTest, AlphaAndClickThroughSetAndClearTheLayeredStylesWithTheShapeKept) {
    TWindowShape shape;
    shape.Polygons = {{{0, 0}, {60, 0}, {60, 40}, {0, 40}}};
    ASSERT_TRUE(form->SetShape(shape));
    form->Show();
    EXPECT_EQ(Ex(), 0);
    form->SetAlphaBlend(128);
    EXPECT_EQ(Ex(), WS_EX_LAYERED);
    // Wine answers 0 here (its X window carries the opacity); Windows answers the alpha.
    BYTE alpha = 0;
    DWORD flags = 0;
    if (::GetLayeredWindowAttributes(Wnd(), nullptr, &alpha, &flags) && flags) {
        EXPECT_EQ(alpha, 128);
        EXPECT_EQ(flags, DWORD(LWA_ALPHA));
    }
    form->SetClickThrough(true);
    EXPECT_EQ(Ex(), Layering);
    form->SetClickThrough(false);
    EXPECT_EQ(Ex(), WS_EX_LAYERED);
    form->SetAlphaBlend(255);
    EXPECT_EQ(Ex(), 0);
    form->SetClickThrough(true);
    EXPECT_EQ(Ex(), Layering);
    // GetWindowRgn copies into a region that must already exist, hence the empty one.
    const TRegionHandle rgn(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_EQ(::GetWindowRgn(Wnd(), rgn.Get()), SIMPLEREGION);
    RECT box{};
    ::GetRgnBox(rgn.Get(), &box);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 40);
}

TEST_F(LayeringTest, AWindowMadeWhileChosenIsLayeredFromTheStartAndTheMouseFindsWhatIsBeneath) {
    form->SetAlphaBlend(191);
    form->SetClickThrough(true);
    form->Show();
    EXPECT_EQ(Ex(), Layering);
    // 20 pixels inside the 80 x 60 form at (200, 200).
    EXPECT_NE(::WindowFromPoint(POINT{220, 220}), Wnd());
    form->SetClickThrough(false);
    EXPECT_EQ(::WindowFromPoint(POINT{220, 220}), Wnd());
}

}  // namespace
