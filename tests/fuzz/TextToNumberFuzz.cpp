// Text to number on any text: the value is always finite (a number too large raises the
// overflow error instead), blanks around the text never change it, and a character that
// cannot continue a number, put after the text, never changes it either.

#include "runtime/RuntimeError.h"
#include "runtime/numbers/TextToNumber.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

std::optional<double> valueOf(const QString& text)
{
    try {
        return runtime::textToNumber(text);
    } catch (const runtime::RuntimeError&) {
        return std::nullopt;
    }
}

bool same(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || std::signbit(*a) == std::signbit(*b)) &&
           (!a || *a == *b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<double> value = valueOf(text);
    if (value)
        FUZZ_CHECK(std::isfinite(*value));
    FUZZ_CHECK(same(valueOf(QStringLiteral(" \t") + text), value));
    FUZZ_CHECK(same(valueOf(text + QStringLiteral("z")), value));
    return 0;
}
