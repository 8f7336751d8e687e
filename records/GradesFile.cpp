#include "GradesFile.h"

#include "records/RecordFormat.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/DrivePath.h"
#include "runtime/files/FileAppend.h"

namespace records {

namespace {

// What a failed append cost, with the grade and the name as the user entered them.
QString gradeNotSaved(const GradeRecord& record)
{
    return record.name.isEmpty() ? QStringLiteral("The grade %1 was not saved.").arg(record.letter)
                                 : QStringLiteral("The grade %1 for %2 was not saved.")
                                       .arg(record.letter, record.name);
}

} // namespace

void appendGradeRecord(const QString& programPath, const GradeRecord& record)
{
    try {
        runtime::appendToFile(runtime::resolveDrivePath(programPath, driveA), encodeRecord(record),
                              gradesFileContents);
    } catch (runtime::RuntimeError& error) {
        error.setOutcome(gradeNotSaved(record));
        throw;
    }
}

} // namespace records
