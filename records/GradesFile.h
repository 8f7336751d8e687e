#pragma once

// The grades file: the program's only stored data, one record per computed grade, in the
// order the grades were computed. It lives at a fixed path on drive A: (GradesFileLocation.h).

#include "records/GradeRecord.h"
#include "records/GradesFileLocation.h"

#include <QList>
#include <QString>

namespace records {

// Both take the program's own path and reach the real file through drive A:.
void appendGradeRecord(const QString& programPath, const GradeRecord& record);
QList<GradeRecord> readGradeRecords(const QString& programPath);

} // namespace records
