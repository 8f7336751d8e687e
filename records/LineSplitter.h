#pragma once

// Cuts a stream of bytes, given piece by piece, into the grades file's lines.
//
// A line ends at LF, at CR, or at a run of CRs with or without an LF after it: the whole run is
// one line end. The writer never leaves a CR inside a line (a line break in a name becomes a
// blank), so a CR that stray editing left on its own still ends its line, and CRs piled up
// before the LF are all line end. The bytes after the last line end are one more line.
//
// A line longer than the longest the program writes is handed on in pieces one after another,
// each at most that long and never splitting a UTF-8 sequence (it moves back at most three
// bytes for that): no line, however long, is held whole.
//
// It holds at most one piece of input and one unfinished line, and examines every byte once,
// so time and memory stay linear in the input (and memory bounded) whatever its bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace records {

// More than any line the program writes: a name of the longest the window takes, 32,767
// characters of up to three bytes each in UTF-8, with its quotes, separator and letter.
inline constexpr qsizetype longestLine = qsizetype{128} * 1024;

struct Line {
    QByteArrayView bytes; // without its line end
    bool whole;           // false for each piece of a line longer than the longest
    bool startsLine;      // false for the second and later pieces of such a line
};

class LineSplitter {
public:
    explicit LineSplitter(qsizetype longest = longestLine);

    void feed(QByteArrayView piece);
    // No more pieces will come: what is left are the last lines.
    void finish();

    // The next line, or the next piece of an over-long line, valid until the next call; none
    // when more bytes are needed (or, after finish(), when all have been handed on).
    std::optional<Line> nextLine();

private:
    bool skipRestOfLineEnd();
    qsizetype findLineEnd(qsizetype from, qsizetype to);
    Line take(qsizetype length, qsizetype lineEndSize, bool endsLine);

    QByteArray m_buffer;
    qsizetype m_longest;
    qsizetype m_start = 0;    // where the next line begins
    qsizetype m_searched = 0; // bytes from m_start on already known to hold no line end
    bool m_inLineEnd = false; // a CR ended the last line: CRs and one LF after it belong to it
    bool m_inLongLine = false;
    bool m_finished = false;
};

} // namespace records
