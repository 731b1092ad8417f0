/*
 * Logs the request for the Open dialog, then lets the installed handler answer; without a handler
 * the result is a cancel.
 */
#include "platform/Dialogs.h"

#include "platform/Native.h"
#include "platform/headless/State.h"

namespace native {

std::optional<std::string> ExecuteOpenDialog(TOpenDialog& dialog) {
    Headless::Record("OpenDialog " + dialog.Title);
    const auto& handler = Headless::M().openDialogHandler;
    if (!handler) return std::nullopt;
    return handler(dialog);
}

}  // namespace native
