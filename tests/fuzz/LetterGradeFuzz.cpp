// The letter grade of any three scores, compared with a model of the rule written apart from
// the code: every step's sum rounded to the nearest whole number with halves to the even one,
// the overflow error outside -32,768 ... 32,767, and the letter of a whole total read off the
// table 270 / 240 / 180 / 120. Any difference, in the letter or in whether an error is raised,
// is a finding.
//
// Input: up to three scores of 9 bytes each. The first byte chooses how the other 8 make the
// score: as the bits of a 64-bit float, or as a whole number near the 16-bit range plus a
// quarter, a half or three quarters (so that ties and boundaries are met often).

#include "grading/ExamTotal.h"
#include "grading/LetterGrade.h"
#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzCheck.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

double scoreFrom(const std::uint8_t* bytes)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, bytes + 1, sizeof bits);
    if (bytes[0] % 2 == 0) {
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    static constexpr double fractions[] = {0, 0.5, -0.5, 0.25, 0.75};
    const auto whole = std::int64_t(bits % 80'001) - 40'000;
    return double(whole) + fractions[(bits >> 32) % 5];
}

// The model: nothing here calls the code under test.
std::optional<char> modelLetter(const std::array<double, 3>& scores)
{
    long total = 0;
    for (const double score : scores) {
        const double sum = double(total) + score;
        if (!std::isfinite(sum) || std::fabs(sum) > 1e6)
            return std::nullopt;
        const double below = std::floor(sum);
        const double above = below + 1;
        const double fraction = sum - below;
        double nearest = fraction < 0.5 ? below : above;
        if (fraction == 0.5)
            nearest = std::fmod(below, 2) == 0 ? below : above;
        if (nearest < -32768 || nearest > 32767)
            return std::nullopt;
        total = long(nearest);
    }
    if (total >= 270)
        return 'A';
    if (total >= 240)
        return 'B';
    if (total >= 180)
        return 'C';
    if (total >= 120)
        return 'D';
    return 'E';
}

std::optional<char> codeLetter(const std::array<double, 3>& scores)
{
    try {
        grading::ExamTotal total;
        for (const double score : scores)
            total.add(score);
        return grading::letterGrade(total.value());
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::array<double, 3> scores{};
    for (std::size_t i = 0; i < scores.size() && (i + 1) * 9 <= size; ++i)
        scores[i] = scoreFrom(data + i * 9);
    FUZZ_CHECK(codeLetter(scores) == modelLetter(scores));
    return 0;
}
