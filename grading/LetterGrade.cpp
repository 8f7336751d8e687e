#include "LetterGrade.h"

#include "runtime/numbers/Arithmetic.h"

#include <bit>
#include <cstdint>

namespace grading {

namespace {

struct Threshold {
    float fraction;
    char letter;
};

// Bit patterns, so the thresholds are the exact 32-bit floats 0.9f, 0.8f, 0.6f and 0.4f.
const Threshold thresholds[] = {
    {std::bit_cast<float>(std::uint32_t(0x3F666666)), 'A'},
    {std::bit_cast<float>(std::uint32_t(0x3F4CCCCD)), 'B'},
    {std::bit_cast<float>(std::uint32_t(0x3F19999A)), 'C'},
    {std::bit_cast<float>(std::uint32_t(0x3ECCCCCD)), 'D'},
};

} // namespace

char letterGrade(qint16 examTotal)
{
    const double quotient = double(examTotal) / 300.0;
    runtime::checkFloat(quotient);
    const float gradeFraction = float(quotient);

    for (const Threshold& threshold : thresholds) {
        if (gradeFraction >= threshold.fraction)
            return threshold.letter;
    }
    return 'E';
}

} // namespace grading
