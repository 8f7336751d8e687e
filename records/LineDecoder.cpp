#include "LineDecoder.h"

#include <QStringDecoder>

namespace records {

namespace {

// Windows-1252 agrees with Latin-1 except in 0x80 ... 0x9F; the five bytes it leaves undefined
// keep their Latin-1 (control character) meaning.
// clang-format off
constexpr char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = (value >= 0x80 && value < 0xA0) ? QChar(high1252[value - 0x80]) : QChar(value);
    }
    return text;
}

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    // A byte-order mark that an editor put before a line is not part of it.
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

QString decodeUtf8(QByteArrayView bytes)
{
    // QString::fromUtf8 would drop a mark at the start too; only the line's first is the
    // editor's.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    return utf8.decode(bytes);
}

} // namespace records
