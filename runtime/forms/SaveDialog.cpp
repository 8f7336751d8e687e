/*
 * Opens a save dialog in the documents folder, or the home folder when that is missing, with the
 * suggested name selected, and returns the chosen path.
 */
#include "SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace runtime {

QString askWhereToSave(QWidget* over, const QString& title, const QString& suggestedName,
                       const QString& filter, const QString& extension)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QFileDialog dialog(over, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Empty on cancel; value(0) also gives an empty string when no file was selected.
    return dialog.selectedFiles().value(0);
}

} // namespace runtime
