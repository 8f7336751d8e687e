#pragma once
// Characters as a reader sees them (grapheme clusters: a letter with its marks, a surrogate
// pair, an emoji sequence, a flag), found by ICU's character break iterator, which follows
// Unicode's default rules in every script.

#include <QStringView>

struct UBreakIterator;

namespace runtime {

// The boundaries of one text in order. The text must outlive the finder.
class GraphemeFinder {
public:
    explicit GraphemeFinder(QStringView text);
    ~GraphemeFinder();
    GraphemeFinder(const GraphemeFinder&) = delete;
    GraphemeFinder& operator=(const GraphemeFinder&) = delete;

    // The next boundary after the last one returned, up to the text's size; -1 after that.
    qsizetype toNextBoundary();

private:
    QStringView m_text;
    UBreakIterator* m_iterator = nullptr;
    qsizetype m_at = 0;
};

// One per character as a reader sees it: the width of any text in a font with one width for
// every character.
qsizetype graphemeCount(QStringView text);

} // namespace runtime
