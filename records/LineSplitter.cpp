#include "LineSplitter.h"

namespace records {

namespace {

QByteArrayView withoutCarriageReturn(QByteArrayView line)
{
    return line.endsWith('\r') ? line.chopped(1) : line;
}

} // namespace

void LineSplitter::feed(QByteArrayView piece)
{
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(piece.data(), piece.size());
}

std::optional<QByteArrayView> LineSplitter::nextLine()
{
    const qsizetype end = m_buffer.indexOf('\n', m_start + m_searched);
    if (end < 0) {
        m_searched = m_buffer.size() - m_start;
        return std::nullopt;
    }
    const QByteArrayView line(m_buffer.constData() + m_start, end - m_start);
    m_start = end + 1;
    m_searched = 0;
    return withoutCarriageReturn(line);
}

std::optional<QByteArrayView> LineSplitter::lastLine()
{
    if (m_start >= m_buffer.size())
        return std::nullopt;
    const QByteArrayView line(m_buffer.constData() + m_start, m_buffer.size() - m_start);
    m_start = m_buffer.size();
    m_searched = 0;
    return withoutCarriageReturn(line);
}

} // namespace records
