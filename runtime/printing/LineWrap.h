#pragma once

// A printed line fitted to the page's width: an item that runs past the right margin goes on
// in the rows below, from its own column (or from the margin, when its column is in the page's
// right half), so nothing is ever cut off. Items are cut only between whole characters as a
// reader sees them (grapheme clusters: a letter with its marks, a surrogate pair, an emoji
// sequence), never inside one.

#include "runtime/printing/PrintLines.h"

#include <QList>

namespace runtime {

// Rows of items, each item within `columns` cells of the margin; a row's items keep their
// columns. A character wider than the whole row still goes on a row of its own.
QList<PrintLine> wrapLine(const PrintLine& line, qsizetype columns,
                          const CellMeasure& cellsOf = graphemeCount);

} // namespace runtime
