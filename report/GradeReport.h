#pragma once

// The printed grade report: a heading, an empty line, then every record of the grades file in
// file order, names at column 5 and letters at column 20.

#include "runtime/printing/Printer.h"

#include <QString>
#include <functional>

namespace report {

// Told the number of records printed so far, every record; returns false to stop the report.
using ReportProgress = std::function<bool(qint64 recordsPrinted)>;

// Opens the grades file first: when that fails, nothing is printed. Records are read and
// printed one at a time, so memory does not grow with the file. Returns false, having sent
// nothing, when `progress` stopped the report.
bool printGradeReport(const QString& gradesFile, runtime::Printer& printer,
                      const ReportProgress& progress = {});

} // namespace report
