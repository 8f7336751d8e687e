#pragma once

// Cuts a stream of bytes, given piece by piece, into the grades file's lines: each ends at LF,
// a CR before the LF is dropped, and the bytes after the last LF are one more line.
//
// It holds only the line being completed and one piece, and looks at every byte once, so time
// and memory stay linear in the input whatever its bytes (a file without any LF included).

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace records {

class LineSplitter {
public:
    void feed(QByteArrayView piece);

    // The next complete line, valid until the next call; none when more bytes are needed.
    std::optional<QByteArrayView> nextLine();

    // After the last piece: the unfinished last line, if there is one, then none.
    std::optional<QByteArrayView> lastLine();

private:
    QByteArray m_buffer;
    qsizetype m_start = 0;    // where the next line begins
    qsizetype m_searched = 0; // bytes from m_start on already known to hold no LF
};

} // namespace records
