#include "PageRenderer.h"

#include "runtime/RuntimeError.h"
#include "runtime/printing/PageLayout.h"

#include <QGuiApplication>
#include <QStringList>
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

PageRenderer::PageRenderer(const QPageSize& pageSize, const QString& path, const QString& document)
    : m_path(path), m_document(document), m_writer(std::make_unique<QPdfWriter>(path))
{
    m_writer->setTitle(document);
    m_writer->setCreator(QGuiApplication::applicationDisplayName());
    m_writer->setPageSize(pageSize);
    const double margin = page::marginMillimetres;
    m_writer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);

    if (!m_painter.begin(m_writer.get())) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the file %2 cannot be written.")
                               .arg(document, path));
    }
    m_painter.setFont(printerFont());
    m_metrics = std::make_unique<QFontMetricsF>(m_painter.font(), m_writer.get());
    const QSizeF pageArea = m_painter.viewport().size();
    m_advance = m_metrics->horizontalAdvance(u'M');
    m_columns = qMax<qsizetype>(1, qsizetype(pageArea.width() / m_advance));
    m_linesPerPage = qMax(1, int(pageArea.height() / m_metrics->lineSpacing()));
    m_rawFont = QRawFont::fromFont(QFont(m_painter.font(), m_writer.get()));
}

PageRenderer::~PageRenderer()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PageRenderer::addLine(const QString& line)
{
    for (const QString& piece : fitToWidth(line, m_columns))
        addPiece(piece);
}

// Plain lines are set straight from the font's character map at fixed advances, one glyph run
// per page: no shaping, which keeps long reports fast. A line with a character the font lacks
// is drawn as text, so Qt can take that character from another font.
void PageRenderer::addPiece(const QString& piece)
{
    if (m_lineOnPage == m_linesPerPage) {
        flushGlyphs();
        m_writer->newPage();
        m_lineOnPage = 0;
    }
    const double baseline = m_metrics->ascent() + m_lineOnPage * m_metrics->lineSpacing();
    const QList<quint32> pieceGlyphs = m_rawFont.glyphIndexesForString(piece);
    if (!isPlain(piece, pieceGlyphs)) {
        m_painter.drawText(QPointF(0, baseline), piece);
    } else {
        for (qsizetype i = 0; i < pieceGlyphs.size(); ++i) {
            if (piece[i] == u' ')
                continue;
            m_glyphs.append(pieceGlyphs[i]);
            m_positions.append(QPointF(i * m_advance, baseline));
        }
    }
    ++m_lineOnPage;
}

void PageRenderer::flushGlyphs()
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
}

void PageRenderer::finish()
{
    flushGlyphs();
    if (!m_painter.end()) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the file %2 cannot be written.")
                               .arg(m_document, m_path));
    }
}

} // namespace runtime
