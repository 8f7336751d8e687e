#include "Graphemes.h"

#include <algorithm>
#include <iterator>

namespace runtime {

namespace {

// The scripts Qt segments by its syllable rules. GraphemesTest tries every character, so a
// Qt that tailors another script is noticed.
bool isTailored(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Thai:
    case QChar::Script_Tibetan:
    case QChar::Script_Myanmar:
    case QChar::Script_Khmer:
        return true;
    default:
        return false;
    }
}

// A character of an untailored script that the default rules treat as they treat `c`, with
// as many UTF-16 units, so that positions stay the same.
char32_t standInFor(char32_t c)
{
    const bool wide = QChar::requiresSurrogates(c);
    // Vowel signs that are spacing by their category but extend the letter in the rules.
    static constexpr char32_t extending[] = {0x09BE, 0x09D7, 0x0B3E, 0x0B57, 0x0BBE, 0x0BD7, 0x0CC2,
                                             0x0CD5, 0x0CD6, 0x0D3E, 0x0D57, 0x0DCF, 0x0DDF};
    if (std::find(std::begin(extending), std::end(extending), c) != std::end(extending))
        return U'\u0300';
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
        return wide ? U'\U0001D167' : U'\u0300'; // joins the character before it
    case QChar::Mark_SpacingCombining:
        return wide ? U'\U00011000' : U'\u1B04'; // a spacing mark: joins the one before it
    default:
        break;
    }
    if (c == U'\u0E33') // Thai sara am: a letter by its category, a spacing mark in the rules
        return U'\u1B04';
    if (c == U'\u0D4E') // Malayalam dot reph: joins the character after it
        return U'\u0600';
    return wide ? U'\U00010000' : U'a';
}

// `text` itself when it holds no letter of a tailored script, else a copy with stand-ins.
QString segmentable(const QString& text)
{
    // Every tailored script lies at U+0900 or above.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0900; }))
        return text;
    QString copy = text;
    QChar* units = copy.data();
    for (qsizetype at = 0; at < copy.size();) {
        const bool pair =
            at + 1 < copy.size() && units[at].isHighSurrogate() && units[at + 1].isLowSurrogate();
        const char32_t c =
            pair ? QChar::surrogateToUcs4(units[at], units[at + 1]) : char32_t(units[at].unicode());
        if (isTailored(QChar::script(c))) {
            const char32_t standIn = standInFor(c);
            if (pair) {
                units[at] = QChar::highSurrogate(standIn);
                units[at + 1] = QChar::lowSurrogate(standIn);
            } else {
                units[at] = QChar(char16_t(standIn));
            }
        }
        at += pair ? 2 : 1;
    }
    return copy;
}

} // namespace

GraphemeFinder::GraphemeFinder(const QString& text)
    : m_text(text), m_finder(QTextBoundaryFinder::Grapheme, segmentable(text))
{
}

qsizetype GraphemeFinder::toNextBoundary()
{
    if (m_at >= m_text.size())
        return -1;
    qsizetype end = qtBoundaryFrom(m_at + 1);
    // Regional indicators go in pairs from the first of a run, with the marks after the pair.
    for (qsizetype at = m_at; at < end; ++at) {
        if (isRegionalIndicatorAt(at)) {
            qsizetype pairEnd = at + 2;
            if (isRegionalIndicatorAt(pairEnd))
                pairEnd += 2;
            end = isRegionalIndicatorAt(pairEnd) ? pairEnd : qtBoundaryFrom(pairEnd);
            break;
        }
    }
    m_at = end;
    return end;
}

bool GraphemeFinder::isRegionalIndicatorAt(qsizetype at) const
{
    if (at + 1 >= m_text.size() || !m_text[at].isHighSurrogate() ||
        !m_text[at + 1].isLowSurrogate())
        return false;
    const char32_t c = QChar::surrogateToUcs4(m_text[at], m_text[at + 1]);
    return c >= U'\U0001F1E6' && c <= U'\U0001F1FF';
}

qsizetype GraphemeFinder::qtBoundaryFrom(qsizetype at)
{
    while (m_qtAt >= 0 && m_qtAt < at)
        m_qtAt = m_finder.toNextBoundary();
    return m_qtAt < 0 ? m_text.size() : m_qtAt;
}

qsizetype graphemeCount(QStringView text)
{
    const bool simple = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x0300 && !c.isSurrogate();
    });
    if (simple)
        return text.size();
    GraphemeFinder graphemes(text.toString());
    qsizetype count = 0;
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace runtime
