#pragma once

// The main menu: grade entry, the printed grade report, and the program's end.

#include "runtime/forms/Window.h"

class frmMain : public runtime::Window {
    Q_OBJECT

public:
    frmMain();

private:
    void cmdEnterGradesClicked();
    void cmdReportClicked();
    void cmdExitClicked();
};
