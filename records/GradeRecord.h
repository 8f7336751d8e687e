/*
 * One stored grade, a name and its letter, compared field by field.
 */
#pragma once

#include <QString>

namespace records {

struct GradeRecord {
    QString name;
    QString letter;

    friend bool operator==(const GradeRecord&, const GradeRecord&) = default;
};

} // namespace records
