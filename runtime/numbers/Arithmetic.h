#pragma once

// The two arithmetic services the grade computation stands on: the check made after every
// 64-bit float add or divide, and the conversion of a 64-bit float to a 16-bit whole number.

#include <QtGlobal>

namespace runtime {

// Raises the floating-point error when an add or divide produced an infinity or a NaN
// (the overflow, zero-divide or invalid-operation cases).
void checkFloat(double result);

// Rounds to the nearest whole number, ties to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), and raises
// the overflow error when the result leaves -32,768 ... 32,767.
qint16 toInteger16(double value);

} // namespace runtime
