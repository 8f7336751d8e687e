// The print-line layout on any items at any columns, against a model of the rule written here:
// every item keeps its own column; it shares the line with the items before it only when they
// all end at least one blank cell before it (widths counted in characters as the reader sees
// them); handing the lines over as they end gives the same lines as taking them all at the end.
// Then each line fitted to a page of any width: the rows hold every item's text whole and in
// order, and no piece of more than one character runs past the right margin. Where a cut may
// never fall is modelled here on its own: inside a surrogate pair, between CR and LF, before a
// mark, a joiner, a variation selector or a skin tone, after a joiner that links two emoji, or
// between the two regional indicators of a flag. A piece holds as many characters alone as it
// did inside its text.
//
// The texts are random UTF-8, or strung together from characters that test those rules: letters
// of scripts segmented apart, marks, emoji, flags, joiners.

#include "runtime/printing/LineWrap.h"
#include "runtime/printing/PrintLines.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Every grapheme boundary of `text` the program finds, both ends included.
QSet<qsizetype> boundariesOf(const QString& text)
{
    QSet<qsizetype> boundaries{0};
    runtime::GraphemeFinder finder(text);
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        boundaries.insert(at);
    boundaries.insert(text.size());
    return boundaries;
}

qsizetype charactersOf(const QString& text)
{
    return boundariesOf(text).size() - 1;
}

char32_t codePointAt(const QString& text, qsizetype at)
{
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// Some of the emoji: those with no other part in the rules.
bool isEmoji(char32_t c)
{
    return (c >= 0x1F300 && c <= 0x1F3FA) || (c >= 0x1F400 && c <= 0x1F53D) ||
           (c >= 0x1F546 && c <= 0x1F64F) || (c >= 0x1F680 && c <= 0x1F6FF);
}

// A control character, after which a text may always be cut (or one that may be).
bool isControl(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    // Some code points not yet given a character are controls too (U+2065, U+FFF0…): the model
    // allows a cut after any of them.
    case QChar::Other_NotAssigned:
        return true;
    case QChar::Other_Format:
        // Joiners and tags join what comes before; the Arabic signs join what follows.
        return c != 0x200C && c != 0x200D && !(c >= 0xE0020 && c <= 0xE007F) &&
               !(c >= 0x0600 && c <= 0x0605) && c != 0x06DD && c != 0x070F && c != 0x0890 &&
               c != 0x0891 && c != 0x08E2 && c != 0x110BD && c != 0x110CD;
    default:
        return false;
    }
}

// The model: may a piece of `text` end at `at` (0 < at < size)?
bool mayCutAt(const QString& text, qsizetype at)
{
    const QChar before = text[at - 1];
    const QChar after = text[at];
    if (before.isHighSurrogate() && after.isLowSurrogate())
        return false;
    if (before == u'\r' && after == u'\n')
        return false;
    // The last character before the cut, and the first after it.
    qsizetype start = at - 1;
    if (before.isLowSurrogate() && start > 0 && text[start - 1].isHighSurrogate())
        --start;
    const char32_t last = codePointAt(text, start);
    if (isControl(last))
        return true;
    const char32_t next = codePointAt(text, at);
    const QChar::Category category = QChar::category(next);
    // A few spacing vowel signs (Tai Tham, Ahom) stand on their own in the rules.
    const bool standsAlone =
        next == 0x1A61 || next == 0x1A63 || next == 0x1A64 || next == 0x11720 || next == 0x11721;
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
        (category == QChar::Mark_SpacingCombining && !standsAlone))
        return false;
    if (next == 0x200C || next == 0x200D || (next >= 0xFE00 && next <= 0xFE0F) ||
        (next >= 0x1F3FB && next <= 0x1F3FF) || (next >= 0xE0020 && next <= 0xE007F))
        return false;
    if (last == 0x200D && isEmoji(next)) {
        qsizetype emoji = start - 1;
        if (emoji > 0 && text[emoji].isLowSurrogate() && text[emoji - 1].isHighSurrogate())
            --emoji;
        if (emoji >= 0 && isEmoji(codePointAt(text, emoji)))
            return false;
    }
    if (isRegionalIndicator(last) && isRegionalIndicator(next)) {
        qsizetype run = 0;
        for (qsizetype i = start; i >= 2 && isRegionalIndicator(codePointAt(text, i - 2)); i -= 2)
            ++run;
        if (run % 2 == 0)
            return false; // `last` opens a pair that `next` closes
    }
    return true;
}

// Characters that test the rules, with their UTF-8.
const char* const trickyCharacters[] = {
    "a",
    " ",
    "\r",
    "\n",
    "\xcc\x81", /* combining acute */
    "क",
    "\xe0\xa5\x8d", /* Devanagari letter, virama */
    "\xe0\xa4\xbf", /* Devanagari vowel sign i */
    "ก",
    "\xe0\xb8\xb3", /* Thai letter, sara am */
    "\xe0\xb5\x8e", /* Malayalam dot reph */
    "😀",
    "👩",
    "\xe2\x80\x8d", /* emoji, woman, zero-width joiner */
    "🇫",
    "🇷",
    "\xef\xb8\x8f",     /* regional indicators, variation selector 16 */
    "\xf0\x9f\x8f\xbd", /* skin tone */
    "\xd8\x80",         /* Arabic number sign, joins what follows */
    "\xe1\x84\x80",
    "\xe1\x85\xa1",
    "\xe1\x86\xa8",
    "한",               /* Hangul jamo, syllable */
    "\xf3\xa0\x80\xa0", /* tag space */
    "李",
    "\xf0\x91\xbf\x80", /* Chinese, Tamil fraction beyond 16 bits */
};

QString textFrom(FuzzedDataProvider& input)
{
    if (input.ConsumeBool())
        return QString::fromStdString(input.ConsumeRandomLengthString(24));
    std::string utf8;
    const int length = input.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < length; ++i)
        utf8 += input.PickValueInArray(trickyCharacters);
    return QString::fromStdString(utf8);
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
        for (const qsizetype boundary : boundaries)
            FUZZ_CHECK(boundary == 0 || boundary == item.text.size() ||
                       mayCutAt(item.text, boundary));
        qsizetype at = 0;
        do {
            FUZZ_CHECK(next < pieces.size());
            const QString& piece = pieces[next++].text;
            FUZZ_CHECK(item.text.mid(at, piece.size()) == piece);
            const qsizetype inside =
                std::count_if(boundaries.begin(), boundaries.end(),
                              [&](qsizetype b) { return b > at && b <= at + piece.size(); });
            FUZZ_CHECK(charactersOf(piece) == inside);
            at += piece.size();
            FUZZ_CHECK(boundaries.contains(at));
            FUZZ_CHECK(at == item.text.size() || mayCutAt(item.text, at));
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
            const QString text = textFrom(input);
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
