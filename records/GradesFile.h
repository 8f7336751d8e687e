#pragma once

// The grades file: the program's only stored data, one record per computed grade, in the
// order the grades were computed. It lives at a fixed path on drive A: (GradesFileLocation.h).

#include "records/GradeRecord.h"
#include "records/GradesFileLocation.h"

#include <QString>

namespace records {

// Takes the program's own path and reaches the real file through drive A:. The file is read
// record by record with GradesReader.
void appendGradeRecord(const QString& programPath, const GradeRecord& record);

} // namespace records
