#include "platform/Dialogs.h"

#include <optional>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/ScopeGuard.h"

namespace {

// Descriptions and patterns alternate, none of them empty.
void CheckFilter(const std::string& filter) {
    if (filter.empty()) return;
    std::size_t pieces = 0;
    bool emptyPiece = false;
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        emptyPiece = emptyPiece || (bar == std::string::npos ? filter.size() : bar) == start;
        ++pieces;
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    if (pieces % 2 != 0 || emptyPiece)
        throw Exception("The Open dialog's filter \"" + filter +
                        "\" is not pairs of a description and its patterns, none empty, separated by \"|\"");
}

}  // namespace

bool TOpenDialog::Execute() {
    CheckFilter(Filter);
    // The process's working folder, put back as it was: the program finds its settings file there.
    const std::string folder = native::WorkingFolder();
    TScopeGuard putBack([&] {
        if (folder.empty()) return;
        try {
            native::SetWorkingFolder(folder);
        } catch (...) {  // already failing: the first error is the one to report
        }
    });
    const std::optional<std::string> chosen = native::ExecuteOpenDialog(*this);
    // On the way out without an error, a failure to go back is reported.
    putBack.Release();
    native::SetWorkingFolder(folder);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}
