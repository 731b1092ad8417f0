/*
 * Exercises an edit box, a check box and a default button on a modal form, using the headless
 * platform in place of a real window system. The fixture builds the dialog and records changes,
 * clicks and keys through event handlers. A test installs a modal handler that plays the user, and
 * ShowModal then runs it while the dialog is open. The records and the modal result are checked
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Keys.h"
#include "platform/headless/Headless.h"

namespace {

// A dialog like "New face": a name box, a check box and a default OK button.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        Headless::Reset();
        dialog = TComponent::Create<TForm>(&app);
        dialog->Caption = "New face";
        dialog->BorderStyle = TBorderStyle::bsDialog;
        name = TComponent::Create<TEdit>(dialog);
        name->OnChange = [this](TObject*) { changes.push_back(name->Text()); };
        expressions = TComponent::Create<TCheckBox>(dialog);
        expressions->OnClick = [this](TObject*) { ++clicks; };
        ok = TComponent::Create<TButton>(dialog);
        ok->Default = true;
        ok->ModalResult = mrOk;
        // The key is recorded before it may be set to 0, so swallowed keys appear in the list too.
        // Zero tells the form that the key is used up; Page Up is always swallowed, Enter only on
        // request.
        dialog->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
            keys.push_back(key);
            if (key == vkPrior || (key == vkReturn && swallowEnter)) key = 0;
        };
    }

    TApplication app;
    TForm* dialog = nullptr;
    TEdit* name = nullptr;
    TCheckBox* expressions = nullptr;
    TButton* ok = nullptr;
    std::vector<std::string> changes;
    std::vector<std::uint16_t> keys;
    int clicks = 0;
    bool swallowEnter = false;
};

// Setting the same text twice reports one change, and so does typing "Guyliner" and then "Guyl",
// since both leave "Guyl" in the box. SetText may exceed MaxLength. SetChecked raises no click,
// and two clicks bring the box back to checked.
TEST_F(ControlsTest, TheBoxesReportWhatChangedAndTheUserTypesNoMoreThanMaxLength) {
    EXPECT_THROW(name->SetFocus(), Exception);  // no window before the form is shown
    name->SetText("Guy");
    name->SetText("Guy");
    expressions->SetChecked(true);
    name->MaxLength = 4;
    // Only stored here; it runs inside ShowModal, once the controls have a window and can take the
    // focus.
    Headless::SetModalHandler([&](TForm&) {
        EXPECT_TRUE(name->Focused());  // the first control
        Headless::Click(*expressions);
        Headless::Click(*expressions);
        Headless::TypeText(*name, "Guyliner");
        Headless::TypeText(*name, "Guyl");
        name->SetText("A name longer than four");
        EXPECT_TRUE(name->Focused());
        expressions->SetFocus();
        EXPECT_FALSE(name->Focused());
        EXPECT_TRUE(expressions->Focused());
    });
    dialog->ShowModal();
    EXPECT_EQ(changes, (std::vector<std::string>{"Guy", "Guyl", "A name longer than four"}));
    EXPECT_EQ(clicks, 2);  // the user's clicks only
    EXPECT_TRUE(expressions->Checked());
}

TEST_F(ControlsTest, APreviewingFormSeesEachKeyOnceAndWhatItSwallowsGoesNoFurther) {
    struct TKeyCase {
        bool preview;
        std::vector<std::uint16_t> presses;
        std::vector<std::uint16_t> seen;  // by OnKeyDown
        // mrCancel is also the result when the handler returns without closing the dialog, as in
        // the first case.
        int result;
    };
    const std::vector<TKeyCase> cases = {
        {true, {vkPrior, 'A', vkOemPlus}, {vkPrior, 'A', vkOemPlus}, mrCancel},
        {true, {vkReturn}, {vkReturn}, mrOk},      // not swallowed: the default button
        {true, {vkEscape}, {vkEscape}, mrCancel},  // not swallowed: the form closes
        {false, {vkPrior, vkReturn}, {}, mrOk},    // the focused box had the key
    };
    for (const TKeyCase& c : cases) {
        dialog->KeyPreview = c.preview;
        // The cases share one dialog, so keys left from the previous one would spoil the
        // comparison.
        keys.clear();
        Headless::SetModalHandler([&](TForm& f) {
            for (std::uint16_t key : c.presses) Headless::PressKey(f, key);
        });
        EXPECT_EQ(dialog->ShowModal(), c.result);
        EXPECT_EQ(keys, c.seen);
    }
    // Enter swallowed by the form leaves the dialog open.
    dialog->KeyPreview = true;
    swallowEnter = true;
    int during = -1;
    Headless::SetModalHandler([&](TForm& f) {
        Headless::PressKey(f, vkReturn);
        // Read while the dialog is still open: mrNone shows that Enter never reached the default
        // button, which would have set mrOk.
        during = f.ModalResult();
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(during, mrNone);
}

}  // namespace
