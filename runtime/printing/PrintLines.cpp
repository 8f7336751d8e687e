#include "PrintLines.h"

#include <algorithm>
#include <utility>

namespace runtime {

PrintLines::PrintLines(CellMeasure cellsOf) : m_cellsOf(std::move(cellsOf)) {}

void PrintLines::print(int column, const QString& text)
{
    const qsizetype start = qMax(column, 1) - 1;
    // Nothing drawn yet (only empty items at the first column) needs no blank before it.
    if (m_reach > start || (m_reach > 0 && m_reach == start))
        endLine();
    m_current.append({int(start + 1), text});
    m_reach = std::max(m_reach, start + m_cellsOf(text));
    m_open = true;
}

void PrintLines::endLine()
{
    m_lines.append(std::exchange(m_current, {}));
    m_reach = 0;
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
