/*
 * Builds printed text line by line, placing each piece at a 1-based column, with columns below 1
 * treated as column 1.
 */
#include "PrintLines.h"

namespace runtime {

void PrintLines::print(int column, const QString& text)
{
    const qsizetype start = qMax(column, 1) - 1;
    const bool blankBeforeNeeded = !m_current.isEmpty();
    // Text that would overlap, or touch the current text without a gap, moves to a new line. For
    // example, after "Bob", printing at column 4 starts a fresh line.
    if (m_current.size() > start || (blankBeforeNeeded && m_current.size() == start))
        endLine();
    m_current = m_current.leftJustified(start, u' ') + text;
    m_open = true;
}

void PrintLines::endLine()
{
    m_lines.append(m_current);
    m_current.clear();
    m_open = false;
}

QStringList PrintLines::lines() const
{
    QStringList all = m_lines;
    // A line still open, with no endLine yet, is included.
    if (m_open)
        all.append(m_current);
    return all;
}

} // namespace runtime
