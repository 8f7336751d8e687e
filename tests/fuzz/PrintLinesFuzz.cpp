// The print-line layout on any items at any columns, against a model of the rule written here:
// an item shares the line with the items before it only when it stands at least two columns
// right of the last of them; handing the lines over as they end gives the same lines as taking
// them all at the end. Then each line laid out on a page of any width: every item starts on the
// line's first row at its column (or, past the right margin, on rows of its own below, at the
// margin); its pieces, row after row at that column, hold its text as shown (control and
// direction characters as blanks) whole and in order, and no piece of more than one character
// runs past the item's own column: one cell before the next item's column, or the margin. Where
// a cut may never fall is modelled here on its own, from the character properties of the
// Unicode version ICU implements: inside a surrogate pair, between CR and LF, before a mark, a
// joiner, a variation selector or a skin tone, after a joiner that links two emoji, or between
// the two regional indicators of a flag. A piece holds as many characters alone as it did inside
// its text.
//
// The texts are random UTF-8, or strung together from characters that test those rules: letters
// of scripts segmented apart, marks, emoji, flags, joiners.

#include "runtime/printing/Graphemes.h"
#include "runtime/printing/LineLayout.h"
#include "runtime/printing/PrintLines.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <unicode/uchar.h>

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
    switch (u_charType(UChar32(c))) {
    case U_CONTROL_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    // Some code points not yet given a character are controls too (U+2065, U+FFF0…): the model
    // allows a cut after any of them.
    case U_UNASSIGNED:
        return true;
    case U_FORMAT_CHAR:
        // Joiners and tags join what comes before; the Arabic signs join what follows.
        return c != 0x200C && c != 0x200D && !(c >= 0xE0020 && c <= 0xE007F) &&
               !(c >= 0x0600 && c <= 0x0605) && c != 0x06DD && c != 0x070F && c != 0x0890 &&
               c != 0x0891 && c != 0x08E2 && c != 0x110BD && c != 0x110CD;
    default:
        return false;
    }
}

// The spacing vowel signs (Myanmar, Tai Tham, Tai Viet, Ahom) that the rules leave standing on
// their own rather than joining the letter before them.
bool standsAlone(char32_t c)
{
    return c == 0x102B || c == 0x102C || c == 0x1038 || (c >= 0x1062 && c <= 0x1064) ||
           (c >= 0x1067 && c <= 0x106D) || c == 0x1083 || (c >= 0x1087 && c <= 0x108C) ||
           c == 0x108F || (c >= 0x109A && c <= 0x109C) || c == 0x1A61 || c == 0x1A63 ||
           c == 0x1A64 || c == 0xAA7B || c == 0xAA7D || c == 0x11720 || c == 0x11721;
}

// The text as the page shows it: controls, line and paragraph separators and the explicit
// direction controls as blanks.
QString shownAs(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 ||
            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            c = u' ';
    }
    return shown;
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
    const auto category = u_charType(UChar32(next));
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK ||
        (category == U_COMBINING_SPACING_MARK && !standsAlone(next)))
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
    "\xe1\x80\xac",     /* Myanmar vowel sign aa: stands alone */
    "\t",
    "\xe2\x80\xa8",
    "\xe2\x80\xae",
    "\xe2\x81\xa7", /* line separator, right-to-left override, isolate */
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

// The pieces of `text` laid out alone in a column `width` cells wide: every cut where the model
// allows one, none of more than one character wider than the column, and together the text as
// shown.
QStringList checkedPieces(const QString& text, qsizetype width)
{
    const runtime::LineLayout layout(width);
    const QList<runtime::PrintLine> rows = layout.rows({{1, text}});
    const QString shown = shownAs(text);
    const QSet<qsizetype> boundaries = boundariesOf(shown);
    for (const qsizetype boundary : boundaries)
        FUZZ_CHECK(boundary == 0 || boundary == shown.size() || mayCutAt(shown, boundary));
    QStringList pieces;
    qsizetype at = 0;
    for (const runtime::PrintLine& row : rows) {
        FUZZ_CHECK(row.size() == 1 && row[0].column == 1);
        const QString& piece = row[0].text;
        const qsizetype characters = charactersOf(piece);
        FUZZ_CHECK(characters <= 1 || characters <= width);
        FUZZ_CHECK(shown.mid(at, piece.size()) == piece);
        const qsizetype inside =
            std::count_if(boundaries.begin(), boundaries.end(),
                          [&](qsizetype b) { return b > at && b <= at + piece.size(); });
        FUZZ_CHECK(characters == inside);
        at += piece.size();
        FUZZ_CHECK(boundaries.contains(at));
        FUZZ_CHECK(at == shown.size() || mayCutAt(shown, at));
        pieces.append(piece);
    }
    FUZZ_CHECK(at == shown.size());
    return pieces;
}

// The line's rows against the model: each item's pieces (as laid out alone in its own column)
// at its column, starting on the first row, or on rows of their own below for an item past the
// margin.
void checkLaidOut(const runtime::PrintLine& line, qsizetype columns)
{
    QList<runtime::PrintLine> expected(1);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const runtime::PrintItem& item = line[i];
        const bool pastMargin = item.column > columns;
        const qsizetype column = pastMargin ? 1 : item.column;
        qsizetype end = columns;
        if (!pastMargin && i + 1 < line.size() && line[i + 1].column - 2 < end)
            end = line[i + 1].column - 2;
        const QStringList pieces = checkedPieces(item.text, qMax<qsizetype>(1, end - column + 1));
        qsizetype row = 0;
        if (pastMargin)
            row = expected.last().isEmpty() ? expected.size() - 1 : expected.size();
        for (const QString& piece : pieces) {
            if (row == expected.size())
                expected.append(runtime::PrintLine());
            expected[row++].append({int(column), piece});
        }
    }
    FUZZ_CHECK(runtime::LineLayout(columns).rows(line) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const qsizetype pageColumns = input.ConsumeIntegralInRange(1, 30);
    runtime::PrintLines kept;
    runtime::PrintLines handedOver;
    QList<runtime::PrintLine> taken;
    // The model: the items of the open line.
    runtime::PrintLine modelLine;
    qsizetype modelLines = 0;
    while (input.remaining_bytes() > 0) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            kept.endLine();
            handedOver.endLine();
            modelLine.clear();
            ++modelLines;
        } else {
            const int column = input.ConsumeIntegralInRange(-2, 40);
            const QString text = textFrom(input);
            kept.print(column, text);
            handedOver.print(column, text);

            const int at = qMax(column, 1);
            if (!modelLine.isEmpty() && at <= modelLine.last().column + 1) {
                modelLine.clear();
                ++modelLines;
            }
            modelLine.append({at, text});
            FUZZ_CHECK(kept.lines().size() == modelLines + 1);
            FUZZ_CHECK(kept.lines().last() == modelLine);
        }
        taken += handedOver.takeEndedLines();
    }
    FUZZ_CHECK(taken + handedOver.lines() == kept.lines());
    for (const runtime::PrintLine& line : kept.lines())
        checkLaidOut(line, pageColumns);
    return 0;
}
