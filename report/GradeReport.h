#pragma once

// The printed grade report: a heading, an empty line, then every record of the grades file in
// file order, names at column 5 and letters at column 20.

#include "runtime/printing/Printer.h"

#include <QString>

namespace report {

// Opens the grades file first: when that fails, nothing is printed. Records are read and
// printed one at a time, so memory does not grow with the file.
void printGradeReport(const QString& gradesFile, runtime::Printer& printer);

} // namespace report
