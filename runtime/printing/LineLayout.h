#pragma once

// Where each item of a printed line goes on the page, decided in one place for the page's width.
//
// Each item owns a column: from its own column to two before the next item's (leaving a blank
// between them), or to the right margin for the line's last item. Its text is set there and
// nowhere else: a text longer than its column goes on in the rows below, in the same column, cut
// only between whole characters as a reader sees them (grapheme clusters: a letter with its
// marks, a surrogate pair, an emoji sequence). So nothing an item holds can stand in another
// item's column, and every item starts on its line's first row: a long name wraps within the
// name column while its grade stands beside the name's first part. A single character wider than
// its whole column is cut between its code points, so that even it stays inside the column.
// An item that starts past the right margin goes on rows of its own below, from the margin.
//
// Every character of a text is shown (shownText): a control character (tab, NUL, line and
// paragraph separators, NEL, VT, FF, …) and an explicit direction control (embeddings,
// overrides and isolates, U+202A–U+202E and U+2066–U+2069, which would make a text's letters
// read in an order other than the one they are stored in) as a blank; a character that no
// installed font can draw as the replacement character U+FFFD.

#include "runtime/printing/PrintLines.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace runtime {

// The cells one character as a reader sees it takes once drawn (a fraction of a cell counts:
// Chinese characters drawn 1.7 cells wide set 8 to 14 cells), or missingCharacter when no
// installed font can draw it.
using ClusterCells = std::function<double(QStringView cluster)>;
inline constexpr double missingCharacter = -1;

inline double oneCellEach(QStringView)
{
    return 1;
}

// `text` with each control and direction control as a blank; as long as `text`.
QString shownText(QStringView text);

class LineLayout {
public:
    explicit LineLayout(qsizetype columns, ClusterCells cellsOf = oneCellEach);

    // The rows `line` takes, each item's pieces at its column, row after row; an empty line is
    // one empty row.
    QList<PrintLine> rows(const PrintLine& line) const;

private:
    // The pieces of `text`, each at most `width` cells.
    QStringList pieces(const QString& text, qsizetype width) const;

    qsizetype m_columns;
    ClusterCells m_cellsOf;
    // Whether every printable ASCII character takes exactly one cell.
    bool m_asciiOneCellEach = false;
};

} // namespace runtime
