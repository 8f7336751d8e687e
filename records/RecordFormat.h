#pragma once

// One grade record as one line of the grades file: "name","letter" followed by CR LF.
//
// The writer stores the name between the quotes unchanged, except that a CR or LF in it (a
// pasted line break) becomes a space, since it would end the line. So a name may hold quotes and
// commas; the reader therefore splits at the last "," of the line. A line that is not a record
// is never dropped: it reads as a record whose name is the whole line and whose letter is empty.

#include "records/GradeRecord.h"

#include <QByteArray>
#include <QStringView>

namespace records {

QByteArray encodeRecord(const GradeRecord& record);
GradeRecord decodeRecord(QStringView line);

} // namespace records
