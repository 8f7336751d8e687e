#pragma once

// The grade report from the command line, for scripts and scheduled jobs: sent to the default
// printer as the menu's button sends it, or saved as a PDF file. It needs no display: the pages
// are drawn on Qt's offscreen platform. A failure is one line on standard error, naming the
// reason, and leaves no file behind.

#include <QString>

namespace startup {

// Prints the report, or saves it as `pdfFile` when one is given; returns the exit status, 0 or 1.
int printReportFromCommandLine(const QString& pdfFile);

} // namespace startup
