/*
 * Checks the open dialog's contract with its caller: the chosen name is stored only on OK, and the
 * process's working folder is the same after Execute, even if it throws. A handler set in the
 * headless backend plays the user. A malformed filter must be refused with an error that quotes
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

namespace {

// Pairs of a description and its patterns, all parted by bars.
constexpr char PictureFilter[] = "Pictures (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All files (*.*)|*.*";

// The user wanders to another folder in the dialog, then chooses, cancels, or the dialog fails.
TEST(OpenDialog, TheWorkingFolderIsAsItWasWhateverTheUserDid) {
    struct TUserCase {
        const char* what;
        std::optional<std::string> choice;
        bool fails;
        bool result;
        std::string fileName;
    };
    const std::vector<TUserCase> cases = {
        {"OK", "C:\\Pictures\\guy.png", false, true, "C:\\Pictures\\guy.png"},
        {"Cancel", std::nullopt, false, false, "before.bmp"},
        {"a failure", std::nullopt, true, false, "before.bmp"},
    };
    Headless::Reset();
    Headless::TTempFolder folder;
    // Made inside the temporary folder, which is the working folder by now.
    fs::create_directory("elsewhere");
    TApplication app;
    for (const TUserCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so no choice carries over.
        auto* dialog = TComponent::Create<TOpenDialog>(&app);
        dialog->Title = "Add a face from a picture";
        dialog->Filter = PictureFilter;
        dialog->FileName = "before.bmp";
        std::string filterSeen;
        Headless::SetOpenDialogHandler([&](TOpenDialog& d) -> std::optional<std::string> {
            filterSeen = d.Filter;
            // The relative name is found again in the next case only if Execute went back to the
            // folder it started in.
            fs::current_path("elsewhere");
            if (c.fails) throw std::runtime_error("the dialog failed");
            return c.choice;
        });
        Headless::ClearLog();
        if (c.fails)
            EXPECT_THROW(dialog->Execute(), std::runtime_error);
        else
            EXPECT_EQ(dialog->Execute(), c.result);
        EXPECT_EQ(dialog->FileName, c.fileName);
        EXPECT_EQ(filterSeen, PictureFilter);
        EXPECT_EQ(fs::current_path(), fs::path(folder.Path()));
        EXPECT_EQ(Headless::Log(), (std::vector<std::string>{"OpenDialog Add a face from a picture"}));
    }
}

TEST(OpenDialog, WithNoUserItIsCancelledAndAFilterNotInPairsIsRefused) {
    Headless::Reset();
    TApplication app;
    auto* dialog = TComponent::Create<TOpenDialog>(&app);
    // With no handler set since the reset, there is nobody to choose.
    EXPECT_FALSE(dialog->Execute());
    // An even number of parts is not enough: the third filter has four, but the second is empty,
    // and the last one lacks its description.
    for (const char* filter : {"Pictures (*.png)", "Pictures|*.png|All files", "Pictures||*.png|*.*", "|*.png"}) {
        SCOPED_TRACE(filter);
        dialog->Filter = filter;
        try {
            dialog->Execute();
            ADD_FAILURE() << "the filter was taken";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + filter + "\""), std::string::npos) << e.what();
        }
    }
}

}  // namespace
