// The grades-file reader on any bytes, given in pieces of any size as the file is read and with
// a longest line of any size, compared with a reference reader written apart from the code
// (referenceRecords below); and a record written by the program reads back as it was written,
// with a line break or a NUL character in the name as a blank. Any difference is a finding.

#include "records/LineSplitter.h"
#include "records/RecordFormat.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>

namespace {

struct Line {
    QByteArray bytes;
    records::GradeRecord record;
};

QList<Line> readInPieces(QByteArrayView bytes, qsizetype pieceSize,
                         qsizetype longest = records::longestLine)
{
    records::LineSplitter splitter(longest);
    QList<Line> lines;
    const auto takeAll = [&] {
        while (const auto line = splitter.nextLine()) {
            FUZZ_CHECK(line->bytes.size() <= longest);
            lines.append({line->bytes.toByteArray(),
                          line->whole ? records::parseRecordLine(line->bytes)
                                      : records::lineAsText(line->bytes, line->startsLine)});
        }
    };
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        splitter.feed(bytes.sliced(at, qMin(pieceSize, bytes.size() - at)));
        takeAll();
    }
    splitter.finish();
    takeAll();
    return lines;
}

// The reference reader: the reading rules, straight from their description. Nothing here
// calls the code under test.
//  - A line ends at LF, or at CR together with every CR after it and one LF after those; bytes
//    after the last line end are one more line.
//  - A line longer than the longest comes in pieces, none a record: each as long as the
//    longest, unless that would split a UTF-8 character, when it ends before the character's
//    first byte (found within 3 bytes back; else it stays as long as the longest).
//  - A line is UTF-8 (one byte-order mark before it is dropped), or else Windows-1252. Each
//    piece of an over-long line is decoded on its own; a mark that begins a piece other than
//    the first stands inside the line and is a character of it.
//  - A line is a record when it is a quote, the name, "," the letter and a closing quote, the
//    name ending at the last "," that leaves the closing quote after it; any other line is a
//    record whose name is the whole line and whose letter is empty. A line holding a NUL
//    byte is never a record.
QString referenceDecode(QByteArray bytes, bool startsLine = true)
{
    if (startsLine && bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    static const char16_t windows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString decoded;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        decoded +=
            (value >= 0x80 && value <= 0x9F) ? QChar(windows1252[value - 0x80]) : QChar(value);
    }
    return decoded;
}

records::GradeRecord referenceRecord(const QString& line)
{
    const qsizetype n = line.size();
    if (n >= 5 && line.startsWith(u'"') && line.endsWith(u'"') && line.indexOf(QChar(0)) < 0) {
        for (qsizetype at = n - 4; at >= 1; --at) {
            if (QStringView(line).sliced(at, 3) == u"\",\"")
                return {line.mid(1, at - 1), line.mid(at + 3, n - 1 - (at + 3))};
        }
    }
    return {line, QString()};
}

QList<QByteArray> referenceLines(QByteArrayView file)
{
    QList<QByteArray> lines;
    QByteArray line;
    bool ended = true;
    for (qsizetype at = 0; at < file.size(); ++at) {
        const char byte = file[at];
        if (byte == '\n' || byte == '\r') {
            lines.append(line);
            line.clear();
            ended = true;
            if (byte == '\r') {
                while (at + 1 < file.size() && file[at + 1] == '\r')
                    ++at;
                if (at + 1 < file.size() && file[at + 1] == '\n')
                    ++at;
            }
        } else {
            line += byte;
            ended = false;
        }
    }
    if (!ended)
        lines.append(line);
    return lines;
}

bool startsUtf8Character(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

QList<records::GradeRecord> referenceRecords(QByteArrayView file, qsizetype longest)
{
    QList<records::GradeRecord> read;
    for (QByteArray line : referenceLines(file)) {
        if (line.size() <= longest) {
            read.append(referenceRecord(referenceDecode(line)));
            continue;
        }
        for (bool first = true; !line.isEmpty(); first = false) {
            qsizetype size = line.size();
            if (size > longest) {
                size = longest;
                for (qsizetype back = 0; back <= 3; ++back) {
                    if (startsUtf8Character(line[longest - back])) {
                        size = longest - back;
                        break;
                    }
                }
            }
            read.append({referenceDecode(line.left(size), first), QString()});
            line.remove(0, size);
        }
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece size and the longest line: the program's own below 35,
    // else one of 4 to 35 bytes, so that long lines are cut often. The rest is the file.
    const qsizetype pieceSize = 1 + data[0] % 7;
    const qsizetype longestChoice = data[0] / 7; // 0 to 36
    const qsizetype longest = longestChoice < 5 ? records::longestLine : longestChoice - 1;
    const QByteArrayView file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QList<Line> pieces = readInPieces(file, pieceSize, longest);
    const QList<records::GradeRecord> expected = referenceRecords(file, longest);
    FUZZ_CHECK(pieces.size() == expected.size());
    for (qsizetype i = 0; i < pieces.size(); ++i)
        FUZZ_CHECK(pieces[i].record == expected[i]);

    // Written by the program, read back: the whole input as a name, with each letter.
    const QString name = QString::fromUtf8(file);
    QString expectedName = name;
    expectedName.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
    for (const QString& letter : QStringList{"A", "C", "E", ""}) {
        const QByteArray written = records::encodeRecord({name, letter});
        const QList<Line> back = readInPieces(written, pieceSize);
        FUZZ_CHECK(back.size() == 1);
        FUZZ_CHECK(back[0].record.name == expectedName);
        FUZZ_CHECK(back[0].record.letter == letter);
    }
    return 0;
}
