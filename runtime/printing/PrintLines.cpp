/*
 * Gathers printed items into lines and hands over ended lines, keeping the open one.
 */
#include "PrintLines.h"

#include <utility>

namespace runtime {

void PrintLines::print(int column, const QString& text)
{
    column = qMax(column, 1);
    // After an item at column 10, an item at 11 or less starts the next line; one at 12 shares it.
    if (!m_current.isEmpty() && column < m_current.last().column + 2)
        endLine();
    m_current.append({column, text});
    m_open = true;
}

void PrintLines::endLine()
{
    m_lines.append(std::exchange(m_current, {}));
    m_open = false;
}

QList<PrintLine> PrintLines::lines() const
{
    QList<PrintLine> all = m_lines;
    if (m_open)
        all.append(m_current);
    return all;
}

QList<PrintLine> PrintLines::takeEndedLines()
{
    return std::exchange(m_lines, {});
}

} // namespace runtime
