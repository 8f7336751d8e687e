/*
 * Keeps unread input in one buffer, with m_start at the next line, and feed() drops the bytes
 * already handed on before appending. nextLine() first finishes a CR run left by the last line. It
 * then scans at most the longest line plus one byte, starting after the bytes already known to
 * hold no line end, so each byte is scanned once.
 */
#include "LineSplitter.h"

namespace records {

namespace {

bool continuesUtf8Sequence(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

// At least 4, so backing up three bytes for a UTF-8 sequence still leaves a non-empty piece.
LineSplitter::LineSplitter(qsizetype longest) : m_longest(qMax<qsizetype>(longest, 4)) {}

void LineSplitter::feed(QByteArrayView piece)
{
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(piece.data(), piece.size());
}

void LineSplitter::finish()
{
    m_finished = true;
}

bool LineSplitter::skipRestOfLineEnd()
{
    const qsizetype size = m_buffer.size();
    while (m_start < size && m_buffer[m_start] == '\r')
        ++m_start;
    // The run reached the buffer's end, so the skip resumes after the next feed.
    if (m_start == size)
        return false;
    if (m_buffer[m_start] == '\n')
        ++m_start;
    m_inLineEnd = false;
    return true;
}

qsizetype LineSplitter::findLineEnd(qsizetype from, qsizetype to)
{
    const char* bytes = m_buffer.constData();
    qsizetype at = from;
    while (at < to && bytes[at] != '\n' && bytes[at] != '\r')
        ++at;
    return at;
}

Line LineSplitter::take(qsizetype length, qsizetype lineEndSize, bool endsLine)
{
    const Line line{QByteArrayView(m_buffer.constData() + m_start, length),
                    endsLine && !m_inLongLine, !m_inLongLine};
    m_start += length + lineEndSize;
    m_searched = 0;
    m_inLongLine = !endsLine;
    return line;
}

std::optional<Line> LineSplitter::nextLine()
{
    if (m_inLineEnd && !skipRestOfLineEnd())
        return std::nullopt;

    const qsizetype size = m_buffer.size();
    // A line end is looked for among the longest line's bytes and one more.
    const qsizetype to = qMin(size, m_start + m_longest + 1);
    const qsizetype end = findLineEnd(m_start + m_searched, to);
    if (end < to) {
        m_inLineEnd = m_buffer[end] == '\r';
        return take(end - m_start, 1, true);
    }
    m_searched = end - m_start;
    if (m_searched > m_longest) {
        qsizetype cut = m_longest;
        // With longest 4 and a three-byte sequence starting at offset 2, offsets 4 and 3 continue
        // it, so the cut falls at 2.
        while (cut > m_longest - 3 && continuesUtf8Sequence(m_buffer[m_start + cut]))
            --cut;
        if (continuesUtf8Sequence(m_buffer[m_start + cut]))
            cut = m_longest;
        // take() clears m_searched, so it is restored here and the bytes past the cut stay known
        // to hold no line end.
        const qsizetype searched = m_searched;
        Line piece = take(cut, 0, false);
        m_searched = searched - cut;
        return piece;
    }
    if (m_finished && m_start < size)
        return take(size - m_start, 0, true);
    return std::nullopt;
}

} // namespace records
