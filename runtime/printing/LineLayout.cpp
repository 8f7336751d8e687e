/*
 * Lays print lines out in fixed-width columns. Each item's text is cut into pieces that fit
 * between its column and the next item's column, or the right margin, and the pieces go down
 * successive rows. Cutting measures whole grapheme clusters through the cell-width callback. A
 * shortcut cuts printable ASCII by count when the callback gives each such character one cell.
 * Control, separator and direction characters print as blanks, and a cluster the callback cannot
 * measure (negative cells) becomes U+FFFD.
 */
#include "LineLayout.h"

#include "runtime/printing/Graphemes.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace runtime {

namespace {

bool isPrintableAscii(char16_t c)
{
    return c >= 0x20 && c <= 0x7E;
}

// C0 and C1 controls, the line and paragraph separators, and the bidirectional embedding, override
// and isolate marks.
bool isShownAsBlank(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Fills rows of at most `width` cells with characters, a new row when the next would not fit.
class RowFiller {
public:
    explicit RowFiller(qsizetype width) : m_width(width) {}

    // Nothing is ever refused: a piece wider than the row still goes into an empty row, because
    // m_cells > 0 keeps a row from being left empty.
    void add(QStringView characters, double cells)
    {
        // A hair's tolerance, so that characters exactly n cells wide together fill n cells.
        if (m_cells > 0 && m_cells + cells > m_width + 1e-3) {
            m_rows.append(std::exchange(m_row, {}));
            m_cells = 0;
        }
        m_row += characters;
        m_cells += cells;
    }

    QStringList finish()
    {
        // The last row is appended even when empty, so the result always holds at least one row.
        m_rows.append(std::exchange(m_row, {}));
        return std::exchange(m_rows, {});
    }

private:
    qsizetype m_width;
    QStringList m_rows;
    QString m_row;
    double m_cells = 0;
};

} // namespace

QString shownText(QStringView text)
{
    QString shown = text.toString();
    for (QChar& c : shown) {
        if (isShownAsBlank(c.unicode()))
            c = u' ';
    }
    return shown;
}

// Columns below 1 become 1. The probe asks the callback about each of the 95 printable ASCII
// characters, and the shortcut stays on only if every answer is exactly 1.
LineLayout::LineLayout(qsizetype columns, ClusterCells cellsOf)
    : m_columns(std::max<qsizetype>(1, columns)), m_cellsOf(std::move(cellsOf))
{
    m_asciiOneCellEach = true;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        m_asciiOneCellEach = m_asciiOneCellEach && m_cellsOf(QStringView(&c, 1)) == 1;
}

QStringList LineLayout::pieces(const QString& text, qsizetype width) const
{
    // Most names: printable ASCII is one character per code unit (no Unicode rule joins two of
    // them), each one cell, so the text is cut every `width` characters.
    if (m_asciiOneCellEach && std::all_of(text.cbegin(), text.cend(),
                                          [](QChar c) { return isPrintableAscii(c.unicode()); })) {
        QStringList cut;
        // "Anderson" at width 3 gives "And", "ers", "on"; the empty text gives one empty piece.
        for (qsizetype from = 0; from < text.size(); from += width)
            cut.append(text.mid(from, width));
        return cut.isEmpty() ? QStringList(QString()) : cut;
    }
    static const QString replacement(QChar(0xFFFD));
    const QString shown = shownText(text);
    RowFiller filler(width);
    const auto addMeasured = [&](QStringView characters) {
        const double cells = m_cellsOf(characters);
        if (cells < 0)
            filler.add(replacement, m_cellsOf(replacement));
        else
            filler.add(characters, cells);
    };
    GraphemeFinder graphemes(shown);
    qsizetype from = 0;
    for (qsizetype to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
        const QStringView cluster = QStringView(shown).sliced(from, to - from);
        from = to;
        const double cells = m_cellsOf(cluster);
        if (cells < 0) {
            filler.add(replacement, m_cellsOf(replacement));
        } else if (cells <= width + 1e-3 || cluster.size() == 1) {
            filler.add(cluster, cells);
        } else {
            // Wider than the whole column: its code points one by one.
            for (qsizetype at = 0; at < cluster.size();) {
                // Steps over a surrogate pair as one code point, so neither half is measured
                // alone.
                const qsizetype size = at + 1 < cluster.size() && cluster[at].isHighSurrogate() &&
                                               cluster[at + 1].isLowSurrogate()
                                           ? 2
                                           : 1;
                addMeasured(cluster.sliced(at, size));
                at += size;
            }
        }
    }
    return filler.finish();
}

QList<PrintLine> LineLayout::rows(const PrintLine& line) const
{
    QList<PrintLine> rows(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const PrintItem& item = line[i];
        // Columns count from 1; an item starting beyond the last column restarts at column 1.
        const bool pastMargin = item.column > m_columns;
        const qsizetype column = pastMargin ? 1 : item.column;
        qsizetype end = m_columns;
        // Leaves one blank column before the next item: with items at columns 1 and 10, the first
        // gets columns 1 to 8, width 8.
        if (!pastMargin && i + 1 < line.size())
            end = std::min(end, qsizetype(line[i + 1].column) - 2);
        // The width is at least 1, so an item crowded by its neighbour still gets one cell per
        // row.
        const QStringList itemPieces = pieces(item.text, std::max<qsizetype>(1, end - column + 1));
        // An item past the margin starts below everything before it.
        const qsizetype firstRow =
            !pastMargin ? 0 : (rows.last().isEmpty() ? rows.size() - 1 : rows.size());
        for (qsizetype k = 0; k < itemPieces.size(); ++k) {
            // Rows are added as the tallest item needs them; an item with fewer pieces simply has
            // nothing in the later rows.
            if (firstRow + k >= rows.size())
                rows.append(PrintLine());
            rows[firstRow + k].append({int(column), itemPieces[k]});
        }
    }
    return rows;
}

} // namespace runtime
