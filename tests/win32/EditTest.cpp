/*
 * An edit box, a check box and a default button are run in a real modal dialog, to check that
 * text, ticks and keys agree between the system's controls and the toolkit's objects. The handlers
 * set in the fixture log each change, key and click in the order they come. ShowModal takes a list
 * of steps and runs one for each timer tick, so keys posted by one step have been handled before
 * the next step looks. Messages that are sent take effect at once and can be checked in the same
 * step.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Timers.h"
#include "platform/win32/Backend.h"

namespace {

// A dialog like "New face": a name box, a check box and a default OK button, previewing keys.
class EditTest : public ::testing::Test {
protected:
    EditTest() {
        dialog = TComponent::Create<TForm>(&app);
        dialog->Caption = "Edit test";
        dialog->BorderStyle = TBorderStyle::bsDialog;
        dialog->SetClientSize(300, 120);
        dialog->KeyPreview = true;
        // The key is logged before it may be set to 0, so swallowed keys are in the list as well.
        // Page Up is always swallowed, Enter and Delete only while their flags are set.
        dialog->OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState) {
            keys.push_back(key);
            if (key == VK_PRIOR || (key == VK_RETURN && swallowEnter) || (key == VK_DELETE && swallowDelete)) key = 0;
        };
        name = TComponent::Create<TEdit>(dialog);
        name->SetBounds(10, 10, 200, 24);
        // The text is read back through the toolkit, so the log also shows that the toolkit
        // already holds the new text when the event comes.
        name->OnChange = [this](TObject*) { changes.push_back(name->Text()); };
        expressions = TComponent::Create<TCheckBox>(dialog);
        expressions->SetBounds(10, 40, 200, 20);
        expressions->Caption = "Show expressions";
        expressions->OnClick = [this](TObject*) { ++clicks; };
        ok = TComponent::Create<TButton>(dialog);
        ok->SetBounds(210, 80, 80, 30);
        ok->Caption = "OK";
        ok->Default = true;
        ok->ModalResult = mrOk;
    }

    static HWND Of(TWinControl* c) { return c->NativeControl()->window.Get(); }
    static std::string SystemText(HWND w) {
        char text[256] = {};
        ::GetWindowTextA(w, text, sizeof text);
        return text;
    }

    // Shows the dialog modally and runs one step at each tick of a timer inside its loop, so that
    // what a step posts has been through the loop when the next one looks; then closes it.
    int ShowModal(std::vector<std::function<void()>> steps) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(30);
        std::size_t next = 0;
        // The lambda is mutable because it counts in its own copy of next. With one step the first
        // tick, at 30 ms, runs it and the second closes the dialog. The timer is stopped before
        // Close, so that no further tick comes in.
        t->SetOnTimer([this, t, steps, next](TObject*) mutable {
            if (next < steps.size()) return steps[next++]();
            t->SetEnabled(false);
            dialog->Close();
        });
        return dialog->ShowModal();
    }

    TApplication app;
    TForm* dialog = nullptr;
    TEdit* name = nullptr;
    TCheckBox* expressions = nullptr;
    TButton* ok = nullptr;
    std::vector<std::string> changes;
    std::vector<std::uint16_t> keys;
    int clicks = 0;
    bool swallowEnter = false, swallowDelete = true;
};

TEST_F(EditTest, TheTextGoesBothWaysAndTheUserTypesNoMoreThanMaxLength) {
    // Set before the dialog is shown, so the box must come up with this text; it also counts as
    // the first change.
    name->SetText("Guy");
    name->MaxLength = 3;
    std::string shown, afterSet;
    LRESULT limit = 0;
    ShowModal({[&] {
        shown = SystemText(Of(name));
        // The system's box has to know the limit itself, as it is the one that refuses the
        // characters.
        limit = ::SendMessageA(Of(name), EM_GETLIMITTEXT, 0, 0);
        name->SetText("Elbow");  // the program may set more than the user may type
        afterSet = SystemText(Of(name));
        ::SendMessageA(Of(name), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        // Characters are sent one at a time, as typing brings them. The box was emptied just
        // before, so a, b and c fit and d is one too many.
        for (char c : std::string("abcd")) ::SendMessageA(Of(name), WM_CHAR, static_cast<WPARAM>(c), 1);
    }});
    EXPECT_EQ(shown, "Guy");
    EXPECT_EQ(limit, 3);
    EXPECT_EQ(afterSet, "Elbow");
    EXPECT_EQ(name->Text(), "abc");
    // One entry for each real change: a text set by the program is not reported twice, and the
    // refused d is not reported at all.
    EXPECT_EQ(changes, (std::vector<std::string>{"Guy", "Elbow", "", "a", "ab", "abc"}));
}

TEST_F(EditTest, AClickTurnsTheCheckOver) {
    // Ticking by the program is not a click, so the count at the end is 2 and not 3.
    expressions->SetChecked(true);
    std::vector<LRESULT> states;
    ShowModal({[&] {
        states.push_back(::SendMessageA(Of(expressions), BM_GETCHECK, 0, 0));
        ::SendMessageA(Of(expressions), BM_CLICK, 0, 0);
        states.push_back(::SendMessageA(Of(expressions), BM_GETCHECK, 0, 0));
        // The toolkit's own state is taken between the two clicks; after the second it would be
        // ticked again and show nothing.
        const bool afterFirst = expressions->Checked();
        ::SendMessageA(Of(expressions), BM_CLICK, 0, 0);
        states.push_back(::SendMessageA(Of(expressions), BM_GETCHECK, 0, 0));
        EXPECT_FALSE(afterFirst);
    }});
    EXPECT_EQ(states, (std::vector<LRESULT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED}));
    EXPECT_TRUE(expressions->Checked());
    EXPECT_EQ(clicks, 2);
}

// Posted so that the keys go through the modal loop, where the form gets its look at them before
// the box does.
void Key(HWND target, WPARAM key) {
    ::PostMessageA(target, WM_KEYDOWN, key, 1);
    ::PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

TEST_F(EditTest, TheFormSeesTheBoxsKeysFirstAndWhatItSwallowsTheBoxNeverGets) {
    name->SetText("abc");
    bool focused = false;
    std::string afterSwallowed, afterPassed;
    // Starts at a value that is not mrNone, so that a step which never ran can't pass the check.
    int openAfterSwallowedEnter = -1;
    const int result = ShowModal({
        [&] {
            focused = name->Focused();
            ::SendMessageA(Of(name), EM_SETSEL, 0, 0);
            // The caret was just put before the a, so a Delete that got through would leave "bc".
            Key(Of(name), VK_DELETE);
            Key(Of(name), VK_PRIOR);
        },
        [&] {
            // Looked at one tick later, when both posted keys have been handled. The text is still
            // whole, so the Delete was swallowed.
            afterSwallowed = name->Text();
            swallowDelete = false;
            Key(Of(name), VK_DELETE);
        },
        [&] {
            afterPassed = name->Text();
            swallowEnter = true;
            Key(Of(name), VK_RETURN);
        },
        [&] {
            // The swallowed Enter must not have pressed the default button either: the dialog is
            // still open without a result. The next Enter is let through and closes it with mrOk.
            openAfterSwallowedEnter = dialog->ModalResult();
            swallowEnter = false;
            Key(Of(name), VK_RETURN);
        },
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(afterSwallowed, "abc");
    EXPECT_EQ(afterPassed, "bc");
    EXPECT_EQ(openAfterSwallowedEnter, mrNone);
    EXPECT_EQ(result, mrOk);
    // Five presses give five entries, so the form sees each key once, whether it is passed on or
    // not.
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{VK_DELETE, VK_PRIOR, VK_DELETE, VK_RETURN, VK_RETURN}));
}

}  // namespace
