#include "GradesFile.h"

#include "records/RecordFormat.h"
#include "runtime/files/DrivePath.h"
#include "runtime/files/FileAppend.h"

namespace records {

void appendGradeRecord(const QString& programPath, const GradeRecord& record)
{
    runtime::appendToFile(runtime::resolveDrivePath(programPath, driveA), encodeRecord(record),
                          gradesFileContents);
}

} // namespace records
