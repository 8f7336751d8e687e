#include "GradesFile.h"

#include "records/GradesReader.h"
#include "records/RecordFormat.h"
#include "runtime/files/DrivePath.h"
#include "runtime/files/FileAppend.h"

namespace records {

void appendGradeRecord(const QString& programPath, const GradeRecord& record)
{
    runtime::appendToFile(runtime::resolveDrivePath(programPath, driveA), encodeRecord(record),
                          gradesFileContents);
}

QList<GradeRecord> readGradeRecords(const QString& programPath)
{
    GradesReader reader(programPath);
    QList<GradeRecord> records;
    while (auto record = reader.next())
        records.append(std::move(*record));
    return records;
}

} // namespace records
