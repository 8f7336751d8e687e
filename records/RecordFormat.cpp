#include "RecordFormat.h"

#include "records/LineDecoder.h"

namespace records {

QByteArray encodeRecord(const GradeRecord& record)
{
    QString name = record.name;
    name.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');

    QByteArray line;
    line.reserve(name.size() + record.letter.size() + 7);
    line += '"';
    line += name.toUtf8();
    line += "\",\"";
    line += record.letter.toUtf8();
    line += "\"\r\n";
    return line;
}

GradeRecord decodeRecord(QStringView line)
{
    static constexpr QStringView separator = u"\",\"";
    const bool quoted =
        line.size() >= 5 && line.front() == u'"' && line.back() == u'"' && !line.contains(QChar(0));
    // The separator must end before the closing quote: in `"Alice","` the last `","` is the
    // line's own end, so that line is not a record.
    const qsizetype lastPossible = line.size() - 1 - separator.size();
    const qsizetype split = quoted ? line.lastIndexOf(separator, lastPossible) : -1;
    if (split < 1)
        return {line.toString(), QString()};

    const qsizetype letterStart = split + separator.size();
    return {line.sliced(1, split - 1).toString(),
            line.sliced(letterStart, line.size() - 1 - letterStart).toString()};
}

GradeRecord parseRecordLine(QByteArrayView line)
{
    return decodeRecord(decodeLine(line));
}

GradeRecord lineAsText(QByteArrayView piece)
{
    return {decodeLine(piece), QString()};
}

} // namespace records
