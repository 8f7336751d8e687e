#pragma once

// The text of a printed document as the printer object builds it: items printed at tab
// columns, and line ends. A column is one character of the fixed-pitch printer font, counted
// from 1 at the left margin.
//
// An item never overwrites or touches what is already on the line: when the line has reached
// the item's column, or would leave no blank before it, the item goes to its column on the next
// line. So a long name pushes its grade down a line rather than hiding it. Columns are those of
// the whole line as the reader sees it, so an item's first character that takes a column is
// always at the item's column, never left of it.

#include <QString>
#include <QStringList>

namespace runtime {

class PrintLines {
public:
    void print(int column, const QString& text);
    void endLine();

    // The finished lines; a line still open counts as ended.
    QStringList lines() const;

    // Hands over the lines ended so far and forgets them; a line still open stays open. The
    // printer takes them as they come, so the text of a long document is never held whole.
    QStringList takeEndedLines();

private:
    QStringList m_lines;
    QString m_current;
    qsizetype m_currentColumns = 0;
    bool m_open = false;
};

} // namespace runtime
