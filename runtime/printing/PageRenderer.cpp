#include "PageRenderer.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/SystemReason.h"
#include "runtime/printing/PageLayout.h"

#include <QFileDevice>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLocale>
#include <QTextLayout>
#include <cerrno>

namespace runtime {

namespace {

// What the writer adds after the last page for each page before it (its entries in the table of
// where each part lies), at most; the finished file is measured again.
constexpr qint64 closingBytesPerPage = 128;

} // namespace

PageRenderer::PageRenderer(const QPageSize& pageSize, QFileDevice* file, const QString& document,
                           qint64 sizeLimit)
    : m_file(file), m_document(document), m_sizeLimit(sizeLimit),
      m_writer(std::make_unique<QPdfWriter>(file))
{
    m_writer->setTitle(document);
    m_writer->setCreator(QGuiApplication::applicationDisplayName());
    m_writer->setPageSize(pageSize);
    const double margin = page::marginMillimetres;
    m_writer->setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);

    if (!m_painter.begin(m_writer.get())) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the file %2 cannot be written.")
                               .arg(document, file->fileName()));
    }
    m_font = std::make_unique<PrintFont>(m_writer.get());
    m_painter.setFont(m_font->font());
    const QSizeF pageArea = m_painter.viewport().size();
    const PrintFont* font = m_font.get();
    m_layout = std::make_unique<LineLayout>(
        qsizetype(pageArea.width() / font->cellWidth()),
        [font](QStringView cluster) { return font->clusterCells(cluster); });
    m_linesPerPage = qMax(1, int(pageArea.height() / m_font->lineSpacing()));
}

PageRenderer::~PageRenderer()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PageRenderer::addLine(const PrintLine& line)
{
    for (const PrintLine& row : m_layout->rows(line))
        addRow(row);
}

void PageRenderer::addRow(const PrintLine& row)
{
    if (m_lineOnPage == m_linesPerPage) {
        flushGlyphs();
        m_writer->newPage();
        m_lineOnPage = 0;
        ++m_pagesDone;
        refuseWhenTooLarge(m_pagesDone * closingBytesPerPage);
    }
    const double baseline = m_font->ascent() + m_lineOnPage * m_font->lineSpacing();
    const double cell = m_font->cellWidth();
    for (const PrintItem& item : row) {
        if (!m_font->plainGlyphs(item.text, m_itemGlyphs)) {
            drawShaped(item, baseline);
            continue;
        }
        for (qsizetype i = 0; i < item.text.size(); ++i) {
            if (item.text[i] == u' ')
                continue;
            m_glyphs.append(m_itemGlyphs[i]);
            m_positions.append(QPointF((item.column - 1 + i) * cell, baseline));
        }
    }
    ++m_lineOnPage;
}

// Laid out alone, as a paragraph of its own whose direction is the text's own (its first
// letter that has one), so a right-to-left name reads right to left within its own cells and
// starts at its column like any other.
void PageRenderer::drawShaped(const PrintItem& item, double baseline)
{
    QTextLayout layout(item.text, m_font->font(), m_writer.get());
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(item.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    layout.draw(&m_painter,
                QPointF((item.column - 1) * m_font->cellWidth(), baseline - line.ascent()));
}

void PageRenderer::flushGlyphs()
{
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_font->rawFont());
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_positions.clear();
}

void PageRenderer::refuseWhenTooLarge(qint64 moreToCome)
{
    if (m_file->size() + moreToCome <= m_sizeLimit)
        return;
    throw RuntimeError(
        QStringLiteral("Cannot print the %1: it would be larger than %2, the largest document "
                       "that can be sent to the printer. Nothing was printed. Split the file the "
                       "%1 is made from into smaller files, and print each.")
            .arg(m_document, QLocale::c().formattedDataSize(m_sizeLimit, 1,
                                                            QLocale::DataSizeTraditionalFormat)));
}

void PageRenderer::finish()
{
    flushGlyphs();
    // Besides the writer's end and the flush, the file's error state tells whether every write
    // went in (a full temporary folder, say).
    errno = 0;
    if (!m_painter.end() || !m_file->flush() || m_file->error() != QFileDevice::NoError) {
        // Qt reports a write cut short (a full disk) as an unknown error; the system knows why.
        const QString reason = errno != 0 ? systemReason(errno) : m_file->errorString();
        // A document with a name of its own is being saved; the printer's has none.
        if (!m_file->fileName().isEmpty()) {
            throw RuntimeError(
                QStringLiteral("Cannot save the %1 as %2: %3.")
                    .arg(m_document, m_file->fileName(), reason),
                QStringLiteral("Nothing was saved; a file of that name was left as it was."),
                QStringLiteral(
                    "Free some space on the disk, or choose another folder, and try again."));
        }
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: its temporary file cannot be written (%2).")
                .arg(m_document, reason));
    }
    refuseWhenTooLarge(0);
}

} // namespace runtime
