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

}  // namespace
