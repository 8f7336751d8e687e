#pragma once

// Decoding of a grades-file line: UTF-8 as the program writes it, or Windows-1252 for a line
// that is not valid UTF-8, as a single-byte Windows program writes it.

#include <QByteArrayView>
#include <QString>

namespace records {

QString decodeWindows1252(QByteArrayView bytes);
// Valid UTF-8 bytes, a byte-order mark among them kept as a character.
QString decodeUtf8(QByteArrayView bytes);
// The bytes without the byte-order mark an editor may put first.
QByteArrayView withoutByteOrderMark(QByteArrayView bytes);

} // namespace records
