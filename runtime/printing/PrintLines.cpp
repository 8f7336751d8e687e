#include "PrintLines.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace runtime {

namespace {

// The columns a text takes in a fixed-pitch font: one per character as the reader sees it, so
// a letter written with a separate combining accent still takes one column.
qsizetype columnsOf(const QString& text)
{
    const bool simple = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0300 && !c.isSurrogate(); });
    if (simple)
        return text.size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

void PrintLines::print(int column, const QString& text)
{
    const qsizetype start = qMax(column, 1) - 1;
    const bool blankBeforeNeeded = m_currentColumns > 0;
    if (m_currentColumns > start || (blankBeforeNeeded && m_currentColumns == start))
        endLine();
    m_current += QString(start - m_currentColumns, u' ');
    // The line is counted whole, not item by item: a character that joins the one after it
    // (a prefix mark) takes a blank into its column, and a combining mark at an item's start
    // sits on the blank before it. Counting the parts apart would put the next item too far
    // left.
    while (columnsOf(m_current) < start)
        m_current += u' ';
    m_current += text;
    m_currentColumns = columnsOf(m_current);
    m_open = true;
}

void PrintLines::endLine()
{
    m_lines.append(m_current);
    m_current.clear();
    m_currentColumns = 0;
    m_open = false;
}

QStringList PrintLines::lines() const
{
    QStringList all = m_lines;
    if (m_open)
        all.append(m_current);
    return all;
}

QStringList PrintLines::takeEndedLines()
{
    return std::exchange(m_lines, {});
}

} // namespace runtime
