/*
 * Walks a text's grapheme-cluster boundaries with ICU. Each thread opens one character break
 * iterator, and each GraphemeFinder clones it for its own text. When ICU cannot be set up, or the
 * text is longer than ICU's 32-bit lengths allow, the finder steps over whole code points instead.
 * graphemeCount counts the boundaries a finder returns.
 */
#include "Graphemes.h"

#include <QtGlobal>
#include <limits>
#include <unicode/ubrk.h>

namespace runtime {

namespace {

// One iterator per thread holds the rules once; each finder works on a copy of it.
const UBreakIterator* characterRules()
{
    thread_local struct Rules {
        Rules()
        {
            UErrorCode status = U_ZERO_ERROR;
            // The empty locale selects ICU's root rules; on failure the null iterator sends every
            // finder to the code-point fallback.
            iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            if (U_FAILURE(status))
                iterator = nullptr;
        }
        ~Rules() { ubrk_close(iterator); }
        UBreakIterator* iterator = nullptr;
    } rules;
    return rules.iterator;
}

} // namespace

GraphemeFinder::GraphemeFinder(QStringView text) : m_text(text)
{
    const UBreakIterator* rules = characterRules();
    // ICU takes int32_t lengths, so a longer text keeps the fallback.
    if (!rules || text.size() > std::numeric_limits<int32_t>::max())
        return;
    UErrorCode status = U_ZERO_ERROR;
    m_iterator = ubrk_clone(rules, &status);
    if (U_SUCCESS(status))
        ubrk_setText(m_iterator, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
                     &status);
    // A failed clone or setText leaves m_iterator null, so toNextBoundary uses the fallback.
    if (U_FAILURE(status)) {
        ubrk_close(m_iterator);
        m_iterator = nullptr;
    }
}

GraphemeFinder::~GraphemeFinder()
{
    ubrk_close(m_iterator);
}

qsizetype GraphemeFinder::toNextBoundary()
{
    if (m_at >= m_text.size())
        return -1;
    if (m_iterator) {
        const int32_t next = ubrk_following(m_iterator, int32_t(m_at));
        // UBRK_DONE means no later boundary; mapping it to the end makes the next call return -1.
        m_at = next == UBRK_DONE ? m_text.size() : next;
        return m_at;
    }
    // Without ICU's rules, whole code points at least.
    const bool pair = m_at + 1 < m_text.size() && m_text[m_at].isHighSurrogate() &&
                      m_text[m_at + 1].isLowSurrogate();
    m_at += pair ? 2 : 1;
    return m_at;
}

qsizetype graphemeCount(QStringView text)
{
    GraphemeFinder graphemes(text);
    qsizetype count = 0;
    // Each boundary ends one cluster; the empty text returns -1 at once and counts 0.
    while (graphemes.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace runtime
