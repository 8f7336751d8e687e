#pragma once

// Whole-record file access for the grades file.
//
// appendToFile never loses or half-writes data: the bytes go out in one locked append, are
// synced to the disk before it returns, and a write that fails part-way is cut back so the
// file stays exactly as it was. Several copies of the program may append at once; the lock
// keeps their records whole and apart. readWholeFile takes the same lock shared, so it never
// sees half a record.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace runtime {

void appendToFile(const QString& path, QByteArrayView bytes);
QByteArray readWholeFile(const QString& path);

} // namespace runtime
