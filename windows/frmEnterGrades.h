#pragma once

// Grade entry: a name and three scores in, the letter out and into the grades file.

#include "Window.h"

#include <QLabel>
#include <QLineEdit>

class frmEnterGrades : public runtime::Window {
    Q_OBJECT

public:
    frmEnterGrades();

private:
    void cmdComputeClicked();
    void cmdClearClicked();
    void cmdBackClicked();

    QLineEdit* txtName() const { return control<QLineEdit>("txtName"); }
    QLineEdit* txtExam(int index) const { return control<QLineEdit>("txtExam", index); }
    QLabel* lblGrade() const { return control<QLabel>("lblGrade"); }
};
