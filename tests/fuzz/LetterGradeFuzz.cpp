// The letter grade on any three texts: one of A to E, or the overflow error; never anything
// else, and blanks around a score never change it.

#include "grading/LetterGrade.h"
#include "runtime/RuntimeError.h"
#include "tests/fuzz/FuzzCheck.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString gradeOf(const std::array<QString, 3>& texts)
{
    try {
        return grading::letterGrade(texts);
    } catch (const runtime::RuntimeError&) {
        return QStringLiteral("error");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    std::array<QString, 3> texts;
    for (QString& text : texts)
        text = QString::fromStdString(input.ConsumeRandomLengthString(64));

    const QString letter = gradeOf(texts);
    static const QStringList allowed{"A", "B", "C", "D", "E", "error"};
    FUZZ_CHECK(allowed.contains(letter));
    FUZZ_CHECK(gradeOf({QStringLiteral("  ") + texts[0] + QStringLiteral(" "), texts[1],
                        QStringLiteral("\t") + texts[2]}) == letter);
    return 0;
}
