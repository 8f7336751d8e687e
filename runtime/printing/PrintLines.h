#pragma once

// The lines of a printed document as the printer object builds them: items printed at tab
// columns, and line ends. A column is one character cell of the fixed-pitch printer font,
// counted from 1 at the left margin.
//
// Each item keeps its own column: it is drawn there on its own, whatever the items before it
// hold, so a right-to-left name or a wide character cannot move the item after it. An item never
// overwrites or touches what is already on the line: when the items before it reach its column,
// or would leave no blank cell before it, it goes to its column on the next line. How far an
// item reaches is its drawn width, in cells, so a long name pushes its grade down a line rather
// than hiding it.

#include "runtime/printing/Graphemes.h"

#include <QList>
#include <QString>
#include <functional>

namespace runtime {

struct PrintItem {
    int column; // from 1
    QString text;

    bool operator==(const PrintItem&) const = default;
};

using PrintLine = QList<PrintItem>;

// The cells a text covers once drawn.
using CellMeasure = std::function<qsizetype(QStringView text)>;

class PrintLines {
public:
    explicit PrintLines(CellMeasure cellsOf = graphemeCount);

    void print(int column, const QString& text);
    void endLine();

    // The finished lines; a line still open counts as ended.
    QList<PrintLine> lines() const;

    // Hands over the lines ended so far and forgets them; a line still open stays open. The
    // printer takes them as they come, so the text of a long document is never held whole.
    QList<PrintLine> takeEndedLines();

private:
    CellMeasure m_cellsOf;
    QList<PrintLine> m_lines;
    PrintLine m_current;
    // The cell after the current line's last item.
    qsizetype m_reach = 0;
    bool m_open = false;
};

} // namespace runtime
