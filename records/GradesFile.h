#pragma once

// The grades file: the program's only stored data, one record per computed grade, in the
// order the grades were computed. It lives at the fixed path below, on drive A:.

#include "records/GradeRecord.h"
#include "runtime/Program.h"

#include <QList>
#include <QString>

namespace records {

inline const QString gradesFilePath = QString::fromLatin1(runtime::program::gradesFilePath);

// Both take the program's own path and reach the real file through drive A:.
void appendGradeRecord(const QString& programPath, const GradeRecord& record);
QList<GradeRecord> readGradeRecords(const QString& programPath);

} // namespace records
