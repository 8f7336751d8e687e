#pragma once

// Every record of the grades file on drive A:, read as the report reads it (GradesReader).

#include "records/GradeRecord.h"
#include "records/GradesFileLocation.h"
#include "records/GradesReader.h"

#include <QList>

inline QList<records::GradeRecord> readAllGrades()
{
    records::GradesReader reader(records::gradesFilePath);
    QList<records::GradeRecord> read;
    while (auto record = reader.next())
        read.append(std::move(*record));
    return read;
}
