#pragma once

// The lines of a printed document as the printer object builds them: items printed at tab
// columns, and line ends. A column is one character cell of the fixed-pitch printer font,
// counted from 1 at the left margin.
//
// Items share a line while each stands at least two columns right of the one before it: room
// for the item before it and a blank between them. An item printed at or left of that goes to
// its column on the next line. Where each item's text goes on the page is decided when its line
// is laid out (LineLayout.h); nothing here measures a text.

#include <QList>
#include <QString>

namespace runtime {

struct PrintItem {
    int column; // from 1
    QString text;

    bool operator==(const PrintItem&) const = default;
};

using PrintLine = QList<PrintItem>;

class PrintLines {
public:
    void print(int column, const QString& text);
    void endLine();

    // The finished lines; a line still open counts as ended.
    QList<PrintLine> lines() const;

    // Hands over the lines ended so far and forgets them; a line still open stays open. The
    // printer takes them as they come, so the text of a long document is never held whole.
    QList<PrintLine> takeEndedLines();

private:
    QList<PrintLine> m_lines;
    PrintLine m_current;
    bool m_open = false;
};

} // namespace runtime
