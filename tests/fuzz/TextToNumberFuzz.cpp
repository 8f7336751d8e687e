// Text to number on any text, compared with a model of the reading rules written apart from
// the code: blanks (space, tab) first, an optional sign, ASCII digits with at most one decimal
// mark ('.' or ','), an exponent only when digits follow it, reading stopping at the first
// character that cannot continue the number; no number gives 0; a value beyond the 64-bit
// range is the overflow error, one too small to represent becomes 0 or a tiny value. The model
// turns what it read into a canonical "digits.digitsEexponent" text and converts that with
// std::from_chars. Any difference is a finding.

#include "runtime/RuntimeError.h"
#include "runtime/numbers/TextToNumber.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QString>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct Reading {
    std::optional<double> value; // none: the overflow error
    bool tiny = false;           // too small to represent: 0 or a subnormal, either will do
};

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The model: nothing here calls the code under test.
Reading modelReading(const QString& text)
{
    qsizetype at = 0;
    const auto peek = [&](qsizetype offset = 0) {
        return at + offset < text.size() ? text[at + offset] : QChar();
    };
    while (peek() == u' ' || peek() == u'\t')
        ++at;
    std::string canonical;
    if (peek() == u'-' || peek() == u'+') {
        if (peek() == u'-')
            canonical += '-';
        ++at;
    }
    std::string digits;
    while (isAsciiDigit(peek()))
        digits += char(text[at++].unicode());
    std::string fraction;
    if (peek() == u'.' || peek() == u',') {
        ++at;
        while (isAsciiDigit(peek()))
            fraction += char(text[at++].unicode());
    }
    if (digits.empty() && fraction.empty())
        return {0.0};
    canonical += (digits.empty() ? "0" : digits) + '.' + (fraction.empty() ? "0" : fraction);
    if (peek() == u'e' || peek() == u'E') {
        qsizetype next = 1;
        std::string exponent = "e";
        if (peek(next) == u'-' || peek(next) == u'+')
            exponent += char(peek(next++).unicode());
        if (isAsciiDigit(peek(next))) {
            while (isAsciiDigit(peek(next)))
                exponent += char(peek(next++).unicode());
            canonical += exponent;
        }
    }

    double value = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    FUZZ_CHECK(end == canonical.data() + canonical.size());
    if (error == std::errc())
        return {value};
    // Out of range one way or the other; a wider type tells which.
    const long double wide = std::strtold(canonical.c_str(), nullptr);
    if (std::fabs(wide) > DBL_MAX)
        return {std::nullopt};
    return {0.0, true};
}

std::optional<double> codeValue(const QString& text)
{
    try {
        return runtime::textToNumber(text);
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Reading model = modelReading(text);
    const std::optional<double> code = codeValue(text);
    FUZZ_CHECK(code.has_value() == model.value.has_value());
    if (!code)
        return 0;
    if (model.tiny) {
        FUZZ_CHECK(std::fabs(*code) < DBL_MIN);
    } else {
        FUZZ_CHECK(*code == *model.value);
        FUZZ_CHECK(std::signbit(*code) == std::signbit(*model.value));
    }
    return 0;
}
