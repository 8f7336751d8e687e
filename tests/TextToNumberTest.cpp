// The number services under the score boxes: reading text as a number and rounding a float
// into a 16-bit whole number.

#include "runtime/numbers/TextToNumber.h"
#include "runtime/RuntimeError.h"
#include "runtime/numbers/Arithmetic.h"

#include "tests/support/ScopedEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <locale.h>

// Qt Test runs each private slot in turn; each _data slot fills a table, and its test runs once
// per row, reading the columns by the names given to addColumn.
class TextToNumberTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheLongestNumberPrefix_data();
    void readsTheLongestNumberPrefix();
    void decimalMarkIsAPointOrAComma_data();
    void decimalMarkIsAPointOrAComma();
    void readsBothDecimalMarksWhateverTheLocale_data();
    void readsBothDecimalMarksWhateverTheLocale();
    void rejectsNumbersBeyondTheFloatRange_data();
    void rejectsNumbersBeyondTheFloatRange();
    void roundsToNearestEven_data();
    void roundsToNearestEven();
    void raisesOverflowOutsideSixteenBits_data();
    void raisesOverflowOutsideSixteenBits();
    void floatCheckRaisesOnInfinityAndNaN();

private:
    // A locale whose decimal separator is a comma, made in the test's own folder.
    QTemporaryDir m_locales;
    // Stays empty when localedef succeeds, and otherwise holds the reason. It is kept rather than
    // failing initTestCase, so only the locale test fails and every other test still runs.
    QString m_localeFailure;
};

// Runs once, before any test, and compiles the de_DE locale for UTF-8 into m_locales so that
// readsBothDecimalMarksWhateverTheLocale can point LOCPATH at it.
void TextToNumberTest::initTestCase()
{
    QProcess localedef;
    localedef.setProcessChannelMode(QProcess::MergedChannels);
    // The -i argument gives the source locale, -f the character map, and the last argument is the
    // folder the compiled locale is written to.
    localedef.start(QStringLiteral("localedef"),
                    {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                     QStringLiteral("UTF-8"), m_locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    // Both the timeout and the exit code count as failure. Merged channels let readAll return the
    // tool's errors together with its other output.
    if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0) {
        m_localeFailure =
            QStringLiteral("localedef could not make de_DE.UTF-8 (Debian packages "
                           "libc-bin and locales): %1 %2")
                .arg(localedef.errorString(), QString::fromLocal8Bit(localedef.readAll()));
    }
}

// Only the longest leading prefix that forms a number is read, and no number at all gives 0. For
// example, "1.2.3" stops at its second point and gives 1.2. "2e+" drops the exponent that has no
// digits and gives 2. "0x1A" reads only the 0 before the x.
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
    // Digits outside ASCII are not read, so this text counts as having no number.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\xef\xbc\x99\xef\xbc\x90") << 0.0;
    // Underflow quietly gives zero, while overflow raises an error, as
    // rejectsNumbersBeyondTheFloatRange shows.
    QTest::newRow("tiny value underflows to zero") << "1e-400" << 0.0;
    // The largest finite double must be read as it is, which is the edge just below the overflow
    // error.
    QTest::newRow("largest double") << "1.7976931348623157e308" << 1.7976931348623157e308;
}

void TextToNumberTest::readsTheLongestNumberPrefix()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(runtime::textToNumber(text), expected);
}

// A comma reads like a point, but only the first mark of either kind is taken, and a second mark
// ends the number. So "1.234,5" gives 1.234, and a comma never groups thousands.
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

void TextToNumberTest::readsBothDecimalMarksWhateverTheLocale_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("point") << "89.5" << 89.5;
    QTest::newRow("comma") << "89,5" << 89.5;
    // A comma never groups thousands, in this locale either.
    QTest::newRow("point then comma") << "1.234,5" << 1.234;
    QTest::newRow("comma then point") << "1,234.5" << 1.234;
}

void TextToNumberTest::readsBothDecimalMarksWhateverTheLocale()
{
    // A desktop session may run with a locale whose decimal separator is a comma. Such a locale
    // is made here, in the test's own folder, and put in effect for the whole process; the test
    // first makes sure it is, so that it can never pass in the "C" locale by accident.
    QFETCH(QString, text);
    QFETCH(double, expected);
    // If the locale could not be made, this row fails with localedef's own reason rather than
    // running in the wrong locale.
    QVERIFY2(m_localeFailure.isEmpty(), qPrintable(m_localeFailure));

    ScopedEnvironment environment;
    environment.set("LOCPATH", m_locales.path());
    environment.set("LC_ALL", QStringLiteral("de_DE.UTF-8"));
    // The current locale is copied before it is changed, because the pointer that setlocale
    // returns may be overwritten by the next call to setlocale.
    const QByteArray previous = setlocale(LC_ALL, nullptr);
    // The empty name takes the locale from the environment: LC_ALL chooses de_DE.UTF-8, and
    // LOCPATH points the C library at the copy compiled in initTestCase.
    QVERIFY(setlocale(LC_ALL, "") != nullptr);
    // The separator and the strtod result prove that the comma locale is really in effect. They
    // are only checked after the old locale is put back, because a failing QCOMPARE returns at
    // once and would otherwise leave the whole process in de_DE.
    const QByteArray decimalPoint = localeconv()->decimal_point;
    const double fromTheLibrary = std::strtod("89,5", nullptr);
    const double value = runtime::textToNumber(text);
    setlocale(LC_ALL, previous.constData());

    QCOMPARE(decimalPoint, QByteArray(","));
    QCOMPARE(fromTheLibrary, 89.5);
    QCOMPARE(value, expected);
}

void TextToNumberTest::rejectsNumbersBeyondTheFloatRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message shows the number as it was read. "  -2,5e308x" loses its blanks and the trailing
    // x, its comma is shown as a point, and a negative number that is too far out is also called
    // too large.
    QTest::newRow("above") << "1e999"
                           << "Overflow: the number 1e999 is too large.";
    QTest::newRow("below, with blanks and a comma")
        << "  -2,5e308x"
        << "Overflow: the number -2.5e308 is too large.";
}

void TextToNumberTest::rejectsNumbersBeyondTheFloatRange()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        runtime::textToNumber(text);
        // Reached only when textToNumber returns without raising.
        QFAIL("no error was raised");
    } catch (const runtime::RuntimeError& error) {
        QCOMPARE(error.message(), message);
    }
}

void TextToNumberTest::roundsToNearestEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    // Halves go to the even neighbour, so 2.5 gives 2 and -0.5 gives 0. -32768.5 therefore stays
    // inside the range, while 32767.5 rounds to 32768 and raises an error in the next table.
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
    // The result is widened to int so that it matches the type of the expected column.
    QCOMPARE(int(runtime::toInteger16(value)), expected);
}

// A value whose rounded result falls outside -32768..32767 raises a RuntimeError, and so do
// infinity and NaN, which have no whole value.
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
    // Any finite value passes, even one as large as 1e308 or negative zero; only infinity of
    // either sign and NaN raise an error.
    runtime::checkFloat(1e308);
    runtime::checkFloat(-0.0);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(HUGE_VAL));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(-HUGE_VAL));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, runtime::checkFloat(std::nan("")));
}

QTEST_GUILESS_MAIN(TextToNumberTest)
#include "TextToNumberTest.moc"
