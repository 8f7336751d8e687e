#pragma once

// The main menu: grade entry, the printed grade report (saved as a PDF file when there is no
// printer), and the program's end.

#include "runtime/forms/Window.h"
#include "runtime/printing/Printer.h"

class frmMain : public runtime::Window {
    Q_OBJECT

public:
    frmMain();

private:
    void cmdEnterGradesClicked();
    void cmdReportClicked();
    void cmdExitClicked();
    void saveReportAsPdf();

    void printReport(runtime::Printer printer, const QString& recordsDone);
};
