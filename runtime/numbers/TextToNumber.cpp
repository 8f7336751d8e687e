#include "TextToNumber.h"

#include "runtime/numbers/Arithmetic.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace runtime {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isDecimalMark(QChar c)
{
    return c == u'.' || c == u',';
}

// The longest prefix of `text` (after leading blanks) that is a number by the rules above,
// as plain ASCII ready for strtod in the "C" locale. Empty when the text holds no number.
QByteArray numberPrefix(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    QByteArray number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());

    bool sawDigit = false;
    while (i < n && isDigit(text[i])) {
        number += char(text[i++].unicode());
        sawDigit = true;
    }
    if (i < n && isDecimalMark(text[i])) {
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += char(text[i++].unicode());
            sawDigit = true;
        }
    }
    if (!sawDigit)
        return {};

    // An exponent counts only when digits follow it; "2e" and "2e+" read as 2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        bool exponentDigits = false;
        while (j < n && isDigit(text[j])) {
            exponent += char(text[j++].unicode());
            exponentDigits = true;
        }
        if (exponentDigits)
            number += exponent;
    }
    return number;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

double textToNumber(QStringView text)
{
    const QByteArray number = numberPrefix(text);
    if (number.isEmpty())
        return 0.0;

    const double value = strtod_l(number.constData(), nullptr, cLocale());
    if (std::isinf(value)) {
        throw ArithmeticError(ArithmeticError::tooLarge, value,
                              QStringLiteral("Overflow: the number %1 is too large.")
                                  .arg(QString::fromLatin1(number)));
    }
    return value;
}

} // namespace runtime
