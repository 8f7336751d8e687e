#pragma once

// The letter grade of an exam total.
//
// The total divided by 300.0 is stored as a 32-bit float and compared, in single precision,
// with four 32-bit thresholds; the first that the fraction reaches decides. Comparing with
// 64-bit thresholds would move the boundaries: 270 / 300 as a 32-bit float equals the threshold
// for "A" exactly. Whole totals give: 270 and above 'A', 240 ... 269 'B', 180 ... 239 'C',
// 120 ... 179 'D', below 120 'E'.

#include <QtGlobal>

namespace grading {

// One of 'A', 'B', 'C', 'D', 'E'.
char letterGrade(qint16 examTotal);

} // namespace grading
