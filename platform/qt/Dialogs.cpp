/*
 * Runs the toolkit's open dialog as a modal QFileDialog and returns the chosen path, or nothing
 * when it is cancelled. The toolkit's filter string is first rewritten into Qt's form.
 */
#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/Native.h"
#include "platform/qt/Backend.h"

namespace {

// "Pictures (*.bmp;*.png)|*.bmp;*.png|All files (*.*)|*.*" as Qt's "Pictures (*.bmp *.png);;All files (*)".
QStringList NameFilters(const std::string& filter) {
    QStringList pieces = qt::Text(filter).split('|');
    QStringList out;
    // Pieces go in pairs of name and patterns; a last name without patterns is dropped, so
    // "A|*.a|B" gives one filter.
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        QString patterns = pieces[i + 1];
        patterns.replace(';', ' ');
        // In Qt "*.*" would match only names with a dot in them.
        patterns.replace("*.*", "*");
        QString name = pieces[i];
        const qsizetype paren = name.indexOf('(');
        // The name's own list of patterns is cut off, since the next line appends one.
        if (paren >= 0) name = name.left(paren).trimmed();
        out << name + " (" + patterns + ")";
    }
    return out;
}

}  // namespace

namespace native {

// Qt's own dialog, not the desktop's: it runs inside our event loop and needs no portal.
std::optional<std::string> ExecuteOpenDialog(TOpenDialog& dialog) {
    qt::EnsureApplication();
    qt::ReleaseCapture();
    QFileDialog d(qt::OwnerWidget(), qt::Text(dialog.Title));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (!dialog.Filter.empty()) d.setNameFilters(NameFilters(dialog.Filter));
    // Paths use the system's encoding both ways, unlike the title and filter, which go through
    // qt::Text.
    if (!dialog.InitialDir.empty()) d.setDirectory(QString::fromLocal8Bit(dialog.InitialDir));
    if (!dialog.FileName.empty()) d.selectFile(QString::fromLocal8Bit(dialog.FileName));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return std::string(d.selectedFiles().first().toLocal8Bit().constData());
}

}  // namespace native
