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

// The split is made on the bytes before decoding: `"` and `,` are single bytes in both encodings
// and never part of another character, so the split falls where it would in the decoded line,
// and each part is decoded as the whole line would be. The separator must end before the
// closing quote: in `"Alice","` the last `","` is the line's own end, so that line is not a
// record. Splitting first saves decoding the line twice and, for the usual one-letter grade,
// any copy of the letter.
GradeRecord parseRecordLine(QByteArrayView line)
{
    line = withoutByteOrderMark(line);
    const bool utf8 = line.isValidUtf8();
    const auto decode = [utf8](QByteArrayView bytes) {
        return utf8 ? decodeUtf8(bytes) : decodeWindows1252(bytes);
    };
    static constexpr QByteArrayView separator = "\",\"";
    const bool quoted =
        line.size() >= 5 && line.front() == '"' && line.back() == '"' && !line.contains('\0');
    const qsizetype lastPossible = line.size() - 1 - separator.size();
    const qsizetype split = quoted ? line.lastIndexOf(separator, lastPossible) : -1;
    if (split < 1)
        return {decode(line), QString()};
    const qsizetype letterStart = split + separator.size();
    const QByteArrayView letter = line.sliced(letterStart, line.size() - 1 - letterStart);
    // Shared, not allocated, for the letters the program writes.
    static const QString letters[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D"), QStringLiteral("E")};
    const bool usual = letter.size() == 1 && letter.front() >= 'A' && letter.front() <= 'E';
    return {decode(line.sliced(1, split - 1)),
            usual ? letters[letter.front() - 'A'] : decode(letter)};
}

GradeRecord lineAsText(QByteArrayView piece, bool startsLine)
{
    if (startsLine)
        piece = withoutByteOrderMark(piece);
    return {piece.isValidUtf8() ? decodeUtf8(piece) : decodeWindows1252(piece), QString()};
}

} // namespace records
