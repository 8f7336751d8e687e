#pragma once
// Characters as a reader sees them (grapheme clusters: a letter with its marks, a surrogate
// pair, an emoji sequence), found by Unicode's default rules in every script.
//
// Qt's boundary finder segments text that holds a letter of Devanagari, Thai, Khmer and a few
// related scripts by its own syllable rules instead, and those rules cut every other character
// of such a text into single UTF-16 units: an emoji in a Hindi name would be split into two
// halves that print as two boxes. Here the finder is given, in place of each letter of those
// scripts, a stand-in from another script that the default rules treat alike (a letter, a mark
// that joins the letter before it, a sign that joins the letter after it), so every text is
// segmented by the same rules, and a piece cut at a boundary holds as many characters alone as
// it did inside its text. In those scripts every spacing vowel sign joins its letter, where the
// default rules leave a few Myanmar ones on their own.
//
// Qt also pairs the regional indicators of flags from the wrong one when an emoji comes before
// them; here they pair from the first of each run, as the rules say.

#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

namespace runtime {

// The boundaries of one text in order, found as they are asked for.
class GraphemeFinder {
public:
    explicit GraphemeFinder(const QString& text);

    // The next boundary after the last one returned, up to the text's size; -1 after that.
    qsizetype toNextBoundary();

private:
    bool isRegionalIndicatorAt(qsizetype at) const;
    // The first boundary Qt finds at `at` or after it.
    qsizetype qtBoundaryFrom(qsizetype at);

    QString m_text;
    QTextBoundaryFinder m_finder;
    qsizetype m_qtAt = 0;
    qsizetype m_at = 0;
};

// One per character as a reader sees it: the width of any text in a font with one width for
// every character.
qsizetype graphemeCount(QStringView text);

} // namespace runtime
