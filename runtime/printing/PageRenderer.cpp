#include "PageRenderer.h"

#include "runtime/Program.h"
#include "runtime/RuntimeError.h"
#include "runtime/printing/PageLayout.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>

namespace runtime {

namespace {

QFont printerFont()
{
    QFont font(QString::fromLatin1(page::fontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(page::fontPointSize);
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
    if (indent >= columns / 2)
        indent = 0;
    QStringList pieces{line.left(columns)};
    for (qsizetype at = columns; at < line.size(); at += columns - indent)
        pieces.append(QString(indent, u' ') + line.mid(at, columns - indent));
    return pieces;
}

// A line that can be set one glyph per character cell: every character in the font, none
// combining with its neighbour.
bool isPlain(const QString& line, const QList<quint32>& glyphs)
{
    if (glyphs.size() != line.size() || glyphs.contains(0))
        return false;
    return std::none_of(line.begin(), line.end(),
                        [](QChar c) { return c.isSurrogate() || c.isMark(); });
}

} // namespace

void renderPdf(const QStringList& lines, const QPageSize& pageSize, const QString& path,
               const QString& document)
{
    QPdfWriter writer(path);
    writer.setTitle(document);
    writer.setCreator(QString::fromLatin1(program::displayName));
    writer.setPageSize(pageSize);
    const double margin = page::marginMillimetres;
    writer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(&writer)) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the file %2 cannot be written.")
                               .arg(document, path));
    }
    painter.setFont(printerFont());
    const QFontMetricsF metrics(painter.font(), &writer);
    const QSizeF pageArea = painter.viewport().size();
    const double advance = metrics.horizontalAdvance(u'M');
    const qsizetype columns = qMax<qsizetype>(1, qsizetype(pageArea.width() / advance));
    const int linesPerPage = qMax(1, int(pageArea.height() / metrics.lineSpacing()));

    // Plain lines are set straight from the font's character map at fixed advances, one glyph
    // run per page: no shaping, which keeps long reports fast. A line with a character the font
    // lacks is drawn as text, so Qt can take that character from another font.
    const QRawFont rawFont = QRawFont::fromFont(QFont(painter.font(), &writer));
    QList<quint32> glyphs;
    QList<QPointF> positions;
    const auto flushGlyphs = [&] {
        if (glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(rawFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        glyphs.clear();
        positions.clear();
    };
    int lineOnPage = 0;
    for (const QString& line : lines) {
        for (const QString& piece : fitToWidth(line, columns)) {
            if (lineOnPage == linesPerPage) {
                flushGlyphs();
                writer.newPage();
                lineOnPage = 0;
            }
            const double baseline = metrics.ascent() + lineOnPage * metrics.lineSpacing();
            const QList<quint32> pieceGlyphs = rawFont.glyphIndexesForString(piece);
            if (!isPlain(piece, pieceGlyphs)) {
                painter.drawText(QPointF(0, baseline), piece);
            } else {
                for (qsizetype i = 0; i < pieceGlyphs.size(); ++i) {
                    if (piece[i] == u' ')
                        continue;
                    glyphs.append(pieceGlyphs[i]);
                    positions.append(QPointF(i * advance, baseline));
                }
            }
            ++lineOnPage;
        }
    }
    flushGlyphs();
    if (!painter.end()) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the file %2 cannot be written.")
                               .arg(document, path));
    }
}

} // namespace runtime
