/*
 * Turns float failures into ArithmeticError, testing NaN before infinity, and rounds doubles to
 * 16-bit integers with a range check.
 */
#include "Arithmetic.h"

#include <cmath>
#include <limits>

namespace runtime {

void checkFloat(double result)
{
    if (std::isnan(result)) {
        throw ArithmeticError(ArithmeticError::notANumber, result,
                              QStringLiteral("Floating-point error: the result is not a number."));
    }
    if (std::isinf(result)) {
        throw ArithmeticError(ArithmeticError::tooLarge, result,
                              QStringLiteral("Floating-point error: the result is too large."));
    }
}

qint16 toInteger16(double value)
{
    // std::nearbyint rounds in the current mode, which the program never changes from the
    // default round-to-nearest-even.
    const double rounded = std::nearbyint(value);
    // A negated conjunction, so that a NaN, which fails every comparison, also raises; 32767.5
    // rounds to even 32768 and raises too.
    if (!(rounded >= std::numeric_limits<qint16>::min() &&
          rounded <= std::numeric_limits<qint16>::max())) {
        throw ArithmeticError(
            ArithmeticError::outOfRange, value,
            QStringLiteral("Overflow: %1 is outside the range of whole numbers from -32,768 to "
                           "32,767.")
                .arg(value, 0, 'g', 17));
    }
    // The cast is exact, since rounded is a whole number inside the range.
    return static_cast<qint16>(rounded);
}

} // namespace runtime
