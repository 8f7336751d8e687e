// The print-line layout on any items at any columns, against a model of the rule written here:
// every item keeps its own column; it shares the line with the items before it only when they
// all end at least one blank cell before it (widths counted in characters as the reader sees
// them); handing the lines over as they end gives the same lines as taking them all at the end.
// Then each line fitted to a page of any width: the rows hold every item's text whole and in
// order, cut only between whole characters, and no piece of more than one character runs past
// the right margin.

#include "runtime/printing/LineWrap.h"
#include "runtime/printing/PrintLines.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Every grapheme boundary of `text`, both ends included.
QSet<qsizetype> boundariesOf(const QString& text)
{
    QSet<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        boundaries.insert(at);
    boundaries.insert(text.size());
    return boundaries;
}

qsizetype charactersOf(const QString& text)
{
    return boundariesOf(text).size() - 1;
}

void checkWrapped(const runtime::PrintLine& line, qsizetype columns)
{
    const QList<runtime::PrintLine> rows = runtime::wrapLine(line, columns);
    QList<runtime::PrintItem> pieces;
    for (const runtime::PrintLine& row : rows) {
        for (const runtime::PrintItem& piece : row) {
            FUZZ_CHECK(piece.column >= 1);
            const qsizetype characters = charactersOf(piece.text);
            FUZZ_CHECK(characters <= 1 || piece.column - 1 + characters <= columns);
            pieces.append(piece);
        }
    }
    qsizetype next = 0;
    for (const runtime::PrintItem& item : line) {
        const QSet<qsizetype> boundaries = boundariesOf(item.text);
        qsizetype at = 0;
        do {
            FUZZ_CHECK(next < pieces.size());
            const QString& piece = pieces[next++].text;
            FUZZ_CHECK(item.text.mid(at, piece.size()) == piece);
            at += piece.size();
            FUZZ_CHECK(boundaries.contains(at));
        } while (at < item.text.size());
    }
    FUZZ_CHECK(next == pieces.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const qsizetype pageColumns = input.ConsumeIntegralInRange(1, 30);
    runtime::PrintLines kept;
    runtime::PrintLines handedOver;
    QList<runtime::PrintLine> taken;
    // The model: the items of the open line, and the cell after the last one.
    runtime::PrintLine modelLine;
    qsizetype modelReach = 0;
    qsizetype modelLines = 0;
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            kept.endLine();
            handedOver.endLine();
            modelLine.clear();
            modelReach = 0;
            ++modelLines;
        } else {
            const int column = input.ConsumeIntegralInRange(-2, 40);
            const QString text = QString::fromStdString(input.ConsumeRandomLengthString(24));
            kept.print(column, text);
            handedOver.print(column, text);

            const qsizetype start = qMax(column, 1) - 1;
            if (modelReach > start || (modelReach > 0 && modelReach == start)) {
                modelLine.clear();
                modelReach = 0;
                ++modelLines;
            }
            modelLine.append({int(start + 1), text});
            modelReach = qMax(modelReach, start + charactersOf(text));
            FUZZ_CHECK(kept.lines().size() == modelLines + 1);
            FUZZ_CHECK(kept.lines().last() == modelLine);
        }
        taken += handedOver.takeEndedLines();
    }
    FUZZ_CHECK(taken + handedOver.lines() == kept.lines());
    for (const runtime::PrintLine& line : kept.lines())
        checkWrapped(line, pageColumns);
    return 0;
}
