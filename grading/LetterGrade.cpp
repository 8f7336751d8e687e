#include "LetterGrade.h"

#include "runtime/numbers/Arithmetic.h"
#include "runtime/numbers/TextToNumber.h"

#include <bit>
#include <cstdint>

namespace grading {

namespace {

struct Threshold {
    float fraction;
    const char* letter;
};

// Bit patterns, so the thresholds are the exact 32-bit floats 0.9f, 0.8f, 0.6f and 0.4f.
const Threshold thresholds[] = {
    {std::bit_cast<float>(std::uint32_t(0x3F666666)), "A"},
    {std::bit_cast<float>(std::uint32_t(0x3F4CCCCD)), "B"},
    {std::bit_cast<float>(std::uint32_t(0x3F19999A)), "C"},
    {std::bit_cast<float>(std::uint32_t(0x3ECCCCCD)), "D"},
};

} // namespace

QString letterGrade(const std::array<QString, 3>& scoreTexts)
{
    qint16 examTotal = 0;
    for (const QString& text : scoreTexts) {
        const double sum = double(examTotal) + runtime::textToNumber(text);
        runtime::checkFloat(sum);
        examTotal = runtime::toInteger16(sum);
    }

    const double quotient = double(examTotal) / 300.0;
    runtime::checkFloat(quotient);
    const float gradeFraction = float(quotient);

    for (const Threshold& threshold : thresholds) {
        if (gradeFraction >= threshold.fraction)
            return QString::fromLatin1(threshold.letter);
    }
    return QStringLiteral("E");
}

} // namespace grading
