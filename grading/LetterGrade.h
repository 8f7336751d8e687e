#pragma once

// The letter grade of three exam scores.
//
// The arithmetic is exact and its order matters: each score text becomes a 64-bit float, is
// added to a 16-bit total as 64-bit floats, and the sum is rounded back to 16 bits (nearest,
// ties to even) after every addition, not once at the end. The total divided by 300.0 is stored
// as a 32-bit float and compared, in single precision, with four 32-bit thresholds. Comparing
// with 64-bit thresholds would move the boundaries: 270 / 300 as a 32-bit float equals the
// threshold for "A" exactly.
//
// A total outside -32,768 ... 32,767 raises the overflow error and no letter is returned.

#include <QString>
#include <array>

namespace grading {

QString letterGrade(const std::array<QString, 3>& scoreTexts);

} // namespace grading
