#include "GradesFile.h"

#include "records/LegacyText.h"
#include "records/RecordFormat.h"
#include "runtime/files/DrivePath.h"
#include "runtime/files/SequentialFile.h"

#include <QStringDecoder>

namespace records {

namespace {

template <typename Text, typename Decode>
QList<GradeRecord> splitIntoRecords(Text contents, Decode decode)
{
    QList<GradeRecord> records;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf('\n', start);
        const qsizetype next = end < 0 ? contents.size() : end + 1;
        if (end < 0)
            end = contents.size();
        if (end > start && contents[end - 1] == '\r')
            --end;
        records.append(decodeRecord(decode(contents.sliced(start, end - start))));
        start = next;
    }
    return records;
}

// The records of a grades file's bytes: CR LF or LF line ends, a last line with no line end.
QList<GradeRecord> parseGradeRecords(const QByteArray& contents)
{
    // The whole file decodes at once when it is all UTF-8, the usual case; only a file holding
    // single-byte lines is decoded line by line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(contents);
    if (!utf8.hasError())
        return splitIntoRecords(QStringView(text), [](QStringView line) { return line; });

    return splitIntoRecords(QByteArrayView(contents),
                            [](QByteArrayView line) { return decodeLine(line); });
}

} // namespace

void appendGradeRecord(const QString& programPath, const GradeRecord& record)
{
    runtime::appendToFile(runtime::resolveDrivePath(programPath), encodeRecord(record));
}

QList<GradeRecord> readGradeRecords(const QString& programPath)
{
    return parseGradeRecords(runtime::readWholeFile(runtime::resolveDrivePath(programPath)));
}

} // namespace records
