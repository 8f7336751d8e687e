// The number services under the score boxes: reading text as a number and rounding a float
// into a 16-bit whole number.

#include "runtime/numbers/TextToNumber.h"
#include "runtime/RuntimeError.h"
#include "runtime/numbers/Arithmetic.h"

#include <QTest>
#include <cmath>
#include <locale.h>

class TextToNumberTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheLongestNumberPrefix_data();
    void readsTheLongestNumberPrefix();
    void decimalMarkIsAPointOrAComma_data();
    void decimalMarkIsAPointOrAComma();
    void readsBothDecimalMarksWhateverTheLocale();
    void rejectsNumbersBeyondTheFloatRange();
    void roundsToNearestEven_data();
    void roundsToNearestEven();
    void raisesOverflowOutsideSixteenBits_data();
    void raisesOverflowOutsideSixteenBits();
    void floatCheckRaisesOnInfinityAndNaN();
};

void TextToNumberTest::readsTheLongestNumberPrefix_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("whole number") << "90" << 90.0;
    QTest::newRow("surrounding blanks and tab") << " \t85 " << 85.0;
    QTest::newRow("decimal") << "89.5" << 89.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "7." << 7.0;
    QTest::newRow("plus sign") << "+12" << 12.0;
    QTest::newRow("minus sign") << "-40" << -40.0;
    QTest::newRow("exponent") << "1.5e2" << 150.0;
    QTest::newRow("negative exponent") << "25E-1" << 2.5;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign without digits") << "2e+" << 2.0;
    QTest::newRow("stops at letters") << "12abc" << 12.0;
    QTest::newRow("stops at second point") << "1.2.3" << 1.2;
    QTest::newRow("stops at inner blank") << "1 2" << 1.0;
    QTest::newRow("words") << "ninety" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("inf is not a number") << "inf" << 0.0;
    QTest::newRow("nan is not a number") << "nan" << 0.0;
    QTest::newRow("hexadecimal reads its leading zero") << "0x1A" << 0.0;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\xef\xbc\x99\xef\xbc\x90") << 0.0;
    QTest::newRow("tiny value underflows to zero") << "1e-400" << 0.0;
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
}

void TextToNumberTest::readsTheLongestNumberPrefix()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(runtime::textToNumber(text), expected);
}

void TextToNumberTest::decimalMarkIsAPointOrAComma_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("point") << "89.5" << 89.5;
    QTest::newRow("comma") << "89,5" << 89.5;
    QTest::newRow("comma between blanks") << " 90,5 " << 90.5;
    QTest::newRow("negative with comma") << "-0,25" << -0.25;
    QTest::newRow("leading comma") << ",5" << 0.5;
    QTest::newRow("trailing comma") << "7," << 7.0;
    QTest::newRow("comma and exponent") << "1,5e2" << 150.0;
    QTest::newRow("point then comma stops at the comma") << "1.234,5" << 1.234;
    QTest::newRow("comma then point stops at the point") << "1,234.5" << 1.234;
    QTest::newRow("second comma stops") << "1,2,3" << 1.2;
    QTest::newRow("comma alone") << "," << 0.0;
    QTest::newRow("sign and comma") << "-," << 0.0;
}

void TextToNumberTest::decimalMarkIsAPointOrAComma()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(runtime::textToNumber(text), expected);
}

void TextToNumberTest::readsBothDecimalMarksWhateverTheLocale()
{
    // A desktop session may run with a locale whose decimal separator is a comma, or a point;
    // the score boxes read both marks the same either way.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    const QByteArray saved = previous ? QByteArray(previous) : QByteArray("C");
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const double point = runtime::textToNumber(u"89.5");
    const double comma = runtime::textToNumber(u"89,5");
    setlocale(LC_NUMERIC, saved.constData());
    QCOMPARE(point, 89.5);
    QCOMPARE(comma, 89.5);
}

void TextToNumberTest::rejectsNumbersBeyondTheFloatRange()
{
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::textToNumber(u"1e999"));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::textToNumber(u"-2e308"));
    try {
        runtime::textToNumber(u"1e999");
    } catch (const runtime::RuntimeError& error) {
        QVERIFY2(error.message().startsWith(u"Overflow"), qPrintable(error.message()));
    }
}

void TextToNumberTest::roundsToNearestEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("1.5 to 2") << 1.5 << 2;
    QTest::newRow("2.5 to 2") << 2.5 << 2;
    QTest::newRow("180.5 to 180") << 180.5 << 180;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("just below a half") << 2.4999999999999996 << 2;
    QTest::newRow("largest") << 32767.0 << 32767;
    QTest::newRow("smallest") << -32768.0 << -32768;
    QTest::newRow("-32768.5 rounds to even inside") << -32768.5 << -32768;
    QTest::newRow("32767.4 inside") << 32767.4 << 32767;
}

void TextToNumberTest::roundsToNearestEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(int(runtime::toInteger16(value)), expected);
}

void TextToNumberTest::raisesOverflowOutsideSixteenBits_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("32768") << 32768.0;
    QTest::newRow("32767.5 rounds to 32768") << 32767.5;
    QTest::newRow("-32769") << -32769.0;
    QTest::newRow("-32768.6") << -32768.6;
    QTest::newRow("huge") << 1e300;
    QTest::newRow("infinity") << HUGE_VAL;
    QTest::newRow("NaN") << std::nan("");
}

void TextToNumberTest::raisesOverflowOutsideSixteenBits()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::toInteger16(value));
}

void TextToNumberTest::floatCheckRaisesOnInfinityAndNaN()
{
    runtime::checkFloat(1e308);
    runtime::checkFloat(-0.0);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(HUGE_VAL));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(-HUGE_VAL));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(std::nan("")));
}

QTEST_GUILESS_MAIN(TextToNumberTest)
#include "TextToNumberTest.moc"
