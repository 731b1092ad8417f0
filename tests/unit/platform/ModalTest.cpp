#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/headless/Headless.h"

namespace {

// A failure inside the modal loop leaves a form that opens again, and no taskbar button behind.
TEST(Modal, AFailureInsideTheLoopLeavesTheFormClosedAndReady) {
    Headless::Reset();
    TApplication app;
    TForm* dialog = TComponent::Create<TForm>(&app);
    dialog->Caption = "Dialog";
    Headless::SetModalHandler([](TForm&) { throw std::runtime_error("the user's click failed"); });
    EXPECT_THROW(dialog->ShowModal(), std::runtime_error);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(Headless::ApplicationWindowVisible());

    Headless::SetModalHandler([](TForm& f) { f.SetModalResult(mrOk); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
}

// Asked again while open, the form comes back to the front (restored if the system had hidden
// it) and the request returns at once; the first one goes on until the form closes.
TEST(Modal, AskedAgainWhileOpenItComesToTheFrontAndReturnsAtOnce) {
    Headless::Reset();
    TApplication app;
    TForm* dialog = TComponent::Create<TForm>(&app);
    dialog->Caption = "Dialog";
    int again = -1, loops = 0;
    bool shownAgain = false;
    Headless::SetModalHandler([&](TForm& f) {
        if (++loops > 1) return;  // a nested loop is a fault
        Headless::HideWindow(f.Handle());
        Headless::ClearLog();
        again = f.ShowModal();
        shownAgain = Headless::WindowVisible(f.Handle());
        f.SetModalResult(mrOk);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(again, mrNone);
    EXPECT_EQ(loops, 1);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(Headless::Log(), (std::vector<std::string>{"BringToFront Dialog"}));
    EXPECT_FALSE(dialog->Visible());
}

}  // namespace
