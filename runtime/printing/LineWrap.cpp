#include "LineWrap.h"

#include "runtime/printing/Graphemes.h"

#include <algorithm>
#include <deque>

namespace runtime {

namespace {

// The grapheme boundaries of one text, found as they are needed, so that a very long text is
// never scanned ahead of the row being filled.
class Boundaries {
public:
    explicit Boundaries(const QString& text) : m_finder(text), m_size(text.size()) {}

    // The `n`-th boundary after `from` (n from 1); the text's end when there are fewer.
    qsizetype after(qsizetype from, qsizetype n)
    {
        while (!m_ahead.empty() && m_ahead.front() <= from)
            m_ahead.pop_front();
        while (qsizetype(m_ahead.size()) < n && !m_done) {
            const qsizetype next = m_finder.toNextBoundary();
            if (next < 0) {
                m_done = true;
            } else if (next > from) {
                m_ahead.push_back(next);
            }
        }
        return qsizetype(m_ahead.size()) >= n ? m_ahead[n - 1] : m_size;
    }

private:
    GraphemeFinder m_finder;
    qsizetype m_size;
    std::deque<qsizetype> m_ahead;
    bool m_done = false;
};

// The end of the longest run of whole characters from `from` that fits in `cells`; always at
// least one character.
qsizetype fittingEnd(const QString& text, qsizetype from, qsizetype cells, Boundaries& boundaries,
                     const CellMeasure& cellsOf)
{
    const auto fits = [&](qsizetype characters) {
        const qsizetype end = boundaries.after(from, characters);
        return cellsOf(QStringView(text).sliced(from, end - from)) <= cells;
    };
    // Each character takes at least one cell in the usual case, so `cells` characters is the
    // first guess; zero-width ones can make more fit.
    qsizetype low = 1;
    qsizetype high = std::max<qsizetype>(1, cells);
    while (fits(high)) {
        if (boundaries.after(from, high) == text.size())
            return text.size();
        low = high;
        high *= 2;
    }
    // Now `low` characters fit (or it is the one that must go alone) and `high` do not.
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return boundaries.after(from, low);
}

} // namespace

QList<PrintLine> wrapLine(const PrintLine& line, qsizetype columns, const CellMeasure& cellsOf)
{
    columns = std::max<qsizetype>(1, columns);
    QList<PrintLine> rows(1);
    for (const PrintItem& item : line) {
        qsizetype start = item.column - 1;
        // An item that begins past the right margin starts a row of its own at the margin.
        if (start >= columns) {
            if (!rows.last().isEmpty())
                rows.append(PrintLine());
            start = 0;
        }
        const qsizetype continuation = start < columns / 2 ? start : 0;
        const QString& text = item.text;
        if (cellsOf(text) <= columns - start) {
            rows.last().append({int(start + 1), text});
            continue;
        }
        Boundaries boundaries(text);
        qsizetype from = 0;
        while (from < text.size()) {
            const qsizetype end = fittingEnd(text, from, columns - start, boundaries, cellsOf);
            rows.last().append({int(start + 1), text.mid(from, end - from)});
            from = end;
            if (from < text.size()) {
                rows.append(PrintLine());
                start = continuation;
            }
        }
    }
    return rows;
}

} // namespace runtime
