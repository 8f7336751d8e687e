#pragma once

// Paints lines of fixed-pitch text onto pages of a PDF file.

#include <QPageSize>
#include <QString>
#include <QStringList>

namespace runtime {

// Raises an error naming `document` when the file cannot be written.
void renderPdf(const QStringList& lines, const QPageSize& pageSize, const QString& path,
               const QString& document);

} // namespace runtime
