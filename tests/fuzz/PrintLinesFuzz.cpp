// The print-line layout on any items at any columns: an item always starts at its own column
// (counted in characters as the reader sees them), never left of it, with the rest of the line
// before it; and handing the lines over as they end gives the same lines as taking them all at
// the end.

#include "runtime/printing/PrintLines.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// The column where the text from `position` on begins to take room: the number of characters
// (as the reader sees them) before the first one that starts at or after `position`. A
// combining mark at `position` sits on the character before it and takes no column.
qsizetype columnAt(const QString& line, qsizetype position)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype count = 0;
    qsizetype boundary = 0;
    while (boundary < position && (boundary = finder.toNextBoundary()) >= 0)
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    runtime::PrintLines kept;
    runtime::PrintLines handedOver;
    QStringList taken;
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            kept.endLine();
            handedOver.endLine();
        } else {
            const int column = input.ConsumeIntegralInRange(-2, 40);
            const QString text = QString::fromStdString(input.ConsumeRandomLengthString(24));
            kept.print(column, text);
            handedOver.print(column, text);

            const QString line = kept.lines().last();
            FUZZ_CHECK(line.endsWith(text));
            FUZZ_CHECK(columnAt(line, line.size() - text.size()) == qMax(column, 1) - 1);
        }
        taken += handedOver.takeEndedLines();
    }
    FUZZ_CHECK(taken + handedOver.lines() == kept.lines());
    return 0;
}
