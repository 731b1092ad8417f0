#include "platform/Dialogs.h"

#include <optional>
#include <utility>

#include "platform/Exception.h"
#include "platform/Native.h"

namespace {

// The process's working folder, put back as it was: the program finds its settings file there.
class TWorkingFolderKeeper {
public:
    TWorkingFolderKeeper() : FFolder(native::WorkingFolder()) {}
    ~TWorkingFolderKeeper() {
        if (FFolder.empty()) return;
        try {
            native::SetWorkingFolder(FFolder);
        } catch (...) {  // already failing: the first error is the one to report
        }
    }
    TWorkingFolderKeeper(const TWorkingFolderKeeper&) = delete;
    TWorkingFolderKeeper& operator=(const TWorkingFolderKeeper&) = delete;
    // On the way out without an error, a failure to go back is reported.
    void Restore() { native::SetWorkingFolder(std::exchange(FFolder, std::string())); }

private:
    std::string FFolder;
};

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
    TWorkingFolderKeeper folder;
    const std::optional<std::string> chosen = native::ExecuteOpenDialog(*this);
    folder.Restore();
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}
