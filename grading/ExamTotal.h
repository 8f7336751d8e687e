#pragma once

// The exam total: a signed 16-bit whole number that the scores are added to one at a time.
//
// Each addition is made in 64-bit floats and its sum rounded back to 16 bits (nearest, ties to
// even) at once, not once at the end: 89.5 + 89.5 + 89.5 is 90, then 180, then 270. A sum that
// is not a finite number raises the floating-point error; one outside -32,768 ... 32,767 raises
// the overflow error, and the total keeps its last value.

#include <QtGlobal>

namespace grading {

class ExamTotal {
public:
    void add(double score);
    qint16 value() const { return m_total; }

private:
    qint16 m_total = 0;
};

} // namespace grading
