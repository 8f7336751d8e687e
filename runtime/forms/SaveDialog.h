#pragma once

// Asks where to save a file, in the desktop's own save dialog (Qt's where the desktop offers
// none): the suggested name is selected, in the user's documents folder or, when there is none,
// the home folder, so that Return saves it there. The dialog asks before replacing a file.

#include <QString>

class QWidget;

namespace runtime {

// `filter` names the kind of file and its extension, e.g. "PDF files (*.pdf)"; a name typed
// without the extension gets it. Returns the chosen path, or nothing when the user cancelled.
QString askWhereToSave(QWidget* over, const QString& title, const QString& suggestedName,
                       const QString& filter, const QString& extension);

} // namespace runtime
