#pragma once

// Every record of the grades file on drive A:, read as the report reads it (GradesReader); and
// what an append or a reading raised.

#include "records/GradeRecord.h"
#include "records/GradesFile.h"
#include "records/GradesFileLocation.h"
#include "records/GradesReader.h"
#include "runtime/RuntimeError.h"

#include <QList>
#include <QString>

inline QList<records::GradeRecord> readAllGrades()
{
    records::GradesReader reader(records::gradesFilePath);
    QList<records::GradeRecord> read;
    while (auto record = reader.next())
        read.append(std::move(*record));
    return read;
}

// Appends the record, or reads the whole file; the message of the error that raised, if any.
inline QString appendOrRead(bool append, const records::GradeRecord& record)
{
    try {
        if (append)
            records::appendGradeRecord(records::gradesFilePath, record);
        else
            readAllGrades();
    } catch (const runtime::RuntimeError& error) {
        return error.message();
    }
    return QString();
}
