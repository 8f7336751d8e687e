#pragma once

// Reads the grades file one record at a time, holding one piece of the file and the line being
// read, never the whole file: a report of any size is read in bounded memory. A line longer
// than any the program writes comes as several records one after another, each a piece of it
// as the name with no letter (see LineSplitter.h), so that one line cannot fill the memory.

#include "records/GradeRecord.h"
#include "records/LineSplitter.h"
#include "runtime/files/FileReader.h"

#include <QString>
#include <optional>

namespace records {

class GradesReader {
public:
    // Takes the program's own path; raises when the file cannot be opened.
    explicit GradesReader(const QString& programPath);

    // The next record in file order; none after the last.
    std::optional<GradeRecord> next();

private:
    runtime::FileReader m_file;
    LineSplitter m_lines;
    bool m_atEnd = false;
};

} // namespace records
