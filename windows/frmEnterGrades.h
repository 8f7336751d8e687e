#pragma once

// Grade entry: a name and three scores in, the letter out and into the grades file.

#include "runtime/forms/Window.h"

#include <QLabel>
#include <QLineEdit>
#include <array>

class frmEnterGrades : public runtime::Window {
    Q_OBJECT

public:
    frmEnterGrades();

private:
    void cmdComputeClicked();
    void cmdClearClicked();
    void cmdBackClicked();

    // Looked up once the window is built; a name missing from the definition fails there.
    QLineEdit* const txtName = control<QLineEdit>("txtName");
    const std::array<QLineEdit*, 3> txtExam = controlArray<QLineEdit, 3>("txtExam");
    QLabel* const lblGrade = control<QLabel>("lblGrade");
};
