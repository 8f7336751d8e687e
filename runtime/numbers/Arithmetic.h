#pragma once

// The two arithmetic services the grade computation stands on: the check made after every
// 64-bit float add or divide, and the conversion of a 64-bit float to a 16-bit whole number.
// Their errors carry what went wrong, so that a caller that knows where the numbers came from
// (which box, say) can tell the user in their own words.

#include "runtime/RuntimeError.h"

#include <QtGlobal>

namespace runtime {

class ArithmeticError : public RuntimeError {
public:
    enum Kind {
        // The result, rounded to a whole number, is above 32,767 or below -32,768.
        outOfRange,
        // The number is too large for a 64-bit float (an infinity).
        tooLarge,
        // The result is not a number (NaN).
        notANumber,
    };

    ArithmeticError(Kind kind, double value, QString message)
        : RuntimeError(std::move(message)), m_kind(kind), m_value(value)
    {
    }

    Kind kind() const { return m_kind; }
    // The result that could not be used, before rounding.
    double value() const { return m_value; }

private:
    Kind m_kind;
    double m_value;
};

// Raises the floating-point error when an add or divide produced an infinity or a NaN
// (the overflow, zero-divide or invalid-operation cases).
void checkFloat(double result);

// Rounds to the nearest whole number, ties to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2), and raises
// the overflow error when the result leaves -32,768 ... 32,767.
qint16 toInteger16(double value);

} // namespace runtime
