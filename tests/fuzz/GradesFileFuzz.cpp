// The grades-file reader on any bytes, given in pieces of any size as the file is read: one
// record per line whatever the pieces, no record longer than its line (so time and memory are
// linear in the input), and a record written by the program reads back as it was written,
// with a line break in the name as a blank.

#include "records/LineSplitter.h"
#include "records/RecordFormat.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>

namespace {

struct Line {
    QByteArray bytes;
    records::GradeRecord record;
};

QList<Line> readInPieces(QByteArrayView bytes, qsizetype pieceSize)
{
    records::LineSplitter splitter;
    QList<Line> lines;
    const auto take = [&](QByteArrayView line) {
        lines.append({line.toByteArray(), records::parseRecordLine(line)});
    };
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        splitter.feed(bytes.sliced(at, qMin(pieceSize, bytes.size() - at)));
        while (const auto line = splitter.nextLine())
            take(*line);
    }
    if (const auto line = splitter.lastLine())
        take(*line);
    FUZZ_CHECK(!splitter.lastLine());
    return lines;
}

qsizetype lineCount(QByteArrayView bytes)
{
    const qsizetype ends = bytes.count('\n');
    return ends + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece size, the rest is the file.
    const qsizetype pieceSize = 1 + data[0] % 7;
    const QByteArrayView file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const QList<Line> whole = readInPieces(file, qMax<qsizetype>(1, file.size()));
    const QList<Line> pieces = readInPieces(file, pieceSize);
    FUZZ_CHECK(whole.size() == lineCount(file));
    FUZZ_CHECK(pieces.size() == whole.size());
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const Line& line = whole[i];
        FUZZ_CHECK(pieces[i].bytes == line.bytes && pieces[i].record == line.record);
        FUZZ_CHECK(!line.bytes.contains('\n'));
        FUZZ_CHECK(line.record.name.size() + line.record.letter.size() <= line.bytes.size());
    }

    // Written by the program, read back: the whole input as a name, with each letter.
    const QString name = QString::fromUtf8(file);
    QString expectedName = name;
    expectedName.replace(u'\r', u' ').replace(u'\n', u' ');
    for (const QString& letter : QStringList{"A", "C", "E", ""}) {
        const QByteArray written = records::encodeRecord({name, letter});
        const QList<Line> back = readInPieces(written, pieceSize);
        FUZZ_CHECK(back.size() == 1);
        FUZZ_CHECK(back[0].record.name == expectedName);
        FUZZ_CHECK(back[0].record.letter == letter);
    }
    return 0;
}
