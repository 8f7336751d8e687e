/*
 * Renders text lines into a PDF in a 10-point fixed-pitch font. The column count and lines per
 * page come from the font metrics over the painter's area. Lines wider than the page are wrapped
 * by fitToWidth, and each page is drawn as one block of text. If the painter cannot begin or
 * finish, a RuntimeError naming the file is raised.
 */
#include "PageRenderer.h"

#include "RuntimeError.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace runtime {

namespace {

QFont printerFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(10);
    return font;
}

// Splits a line wider than the page into pieces, the later ones indented as the line began.
QStringList fitToWidth(const QString& line, qsizetype columns)
{
    if (line.size() <= columns)
        return {line};
    qsizetype indent = 0;
    while (indent < line.size() && line[indent] == u' ')
        ++indent;
    // An indent kept under half the width leaves each later piece more than half a line of text,
    // and always advances the loop. For example, with 10 columns, "    abcdefghijkl" becomes "
    // abcdef" and "    ghijkl".
    if (indent >= columns / 2)
        indent = 0;
    QStringList pieces{line.left(columns)};
    for (qsizetype at = columns; at < line.size(); at += columns - indent)
        pieces.append(QString(indent, u' ') + line.mid(at, columns - indent));
    return pieces;
}

} // namespace

void renderPdf(const QStringList& lines, const QPageSize& pageSize, const QString& path,
               const QString& document)
{
    QPdfWriter writer(path);
    writer.setTitle(document);
    writer.setCreator(QStringLiteral("Vantelle"));
    writer.setPageSize(pageSize);
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&writer)) {
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: the file %2 cannot be written.").arg(document, path));
    }
    painter.setFont(printerFont());
    const QFontMetricsF metrics(painter.font(), &writer);
    const QRectF pageArea(QPointF(0, 0), painter.viewport().size());
    const qsizetype columns =
        qMax<qsizetype>(1, qsizetype(pageArea.width() / metrics.horizontalAdvance(u'M')));
    const int linesPerPage = qMax(1, int(pageArea.height() / metrics.lineSpacing()));

    // Each page is drawn as one block of text: laying it out once per page rather than once per
    // line keeps long reports fast.
    QStringList page;
    const auto drawPage = [&] {
        painter.drawText(pageArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, page.join(u'\n'));
        page.clear();
    };
    for (const QString& line : lines) {
        for (const QString& piece : fitToWidth(line, columns)) {
            // A new page is started only when a piece needs one, so no blank page is left at the
            // end.
            if (page.size() == linesPerPage) {
                drawPage();
                writer.newPage();
            }
            page.append(piece);
        }
    }
    // Draws the last, partly filled page. With no lines at all, the PDF gets one empty page.
    drawPage();
    if (!painter.end()) {
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: the file %2 cannot be written.").arg(document, path));
    }
}

} // namespace runtime
