// Letter grades from three score texts: the boundaries, the per-step rounding and overflow.

#include "grading/LetterGrade.h"
#include "runtime/RuntimeError.h"

#include <QTest>

using Scores = std::array<QString, 3>;
Q_DECLARE_METATYPE(Scores)

class LetterGradeTest : public QObject {
    Q_OBJECT

private slots:
    void gradesScores_data();
    void gradesScores();
    void raisesOverflow_data();
    void raisesOverflow();
    void everyWholeTotalFollowsTheWholeNumberRule();
};

void LetterGradeTest::gradesScores_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<QString>("letter");

    QTest::newRow("empty boxes total 0") << Scores{"", "", ""} << "E";
    QTest::newRow("100 100 100") << Scores{"100", "100", "100"} << "A";
    QTest::newRow("270 reaches A") << Scores{"90", "90", "90"} << "A";
    QTest::newRow("269 is B") << Scores{"90", "90", "89"} << "B";
    QTest::newRow("90 85 95 is 270") << Scores{"90", "85", "95"} << "A";
    QTest::newRow("240 reaches B") << Scores{"80", "80", "80"} << "B";
    QTest::newRow("239 is C") << Scores{"80", "80", "79"} << "C";
    QTest::newRow("180 reaches C") << Scores{"60", "60", "60"} << "C";
    QTest::newRow("179 is D") << Scores{"60", "60", "59"} << "D";
    QTest::newRow("120 reaches D") << Scores{"40", "40", "40"} << "D";
    QTest::newRow("119 is E") << Scores{"40", "40", "39"} << "E";
    QTest::newRow("above 300 is A") << Scores{"200", "200", "0"} << "A";
    QTest::newRow("negative score lowers the total") << Scores{"100", "100", "-100"} << "E";
    QTest::newRow("negative total") << Scores{"-5", "", ""} << "E";
    QTest::newRow("rounding each step 89.5 90.5 90") << Scores{"89.5", "90.5", "90"} << "A";
    // Each step rounds: 89.5 -> 90, 179.5 -> 180, 269.5 -> 270. Rounding the sum 268.5 once at
    // the end would give 268 and "B".
    QTest::newRow("89.5 three times rounds up to 270") << Scores{"89.5", "89.5", "89.5"} << "A";
    QTest::newRow("0.5 three times totals 0") << Scores{"0.5", "0.5", "0.5"} << "E";
    QTest::newRow("2.5 three times totals 6 not 8") << Scores{"2.5", "2.5", "2.5"} << "E";
    QTest::newRow("per step 269.5 becomes 270") << Scores{"90", "90", "89.5"} << "A";
    QTest::newRow("per step 268.5 becomes 268") << Scores{"90", "89", "89.5"} << "B";
    // Halves go to the even neighbour; rounding them away from zero would give the other letter.
    QTest::newRow("2.5 2.5 265: 2, 4, 269 is B (away: 3, 6, 271 is A)")
        << Scores{"2.5", "2.5", "265"} << "B";
    QTest::newRow("0.5 0.5 269: 0, 0, 269 is B (away: 1, 2, 271 is A)")
        << Scores{"0.5", "0.5", "269"} << "B";
    QTest::newRow("-0.5 -0.5 241: 0, 0, 241 is B (away: -1, -2, 239 is C)")
        << Scores{"-0.5", "-0.5", "241"} << "B";
    QTest::newRow("3.5 3.5 172: 4, 8, 180 is C (halves down: 3, 6, 178 is D)")
        << Scores{"3.5", "3.5", "172"} << "C";
    QTest::newRow("non-numeric text adds nothing") << Scores{"abc", "90", "90"} << "C";
    QTest::newRow("trailing text after the number") << Scores{"90 points", "90", "90"} << "A";
    QTest::newRow("exponent form") << Scores{"9e1", "9E1", "90"} << "A";
}

void LetterGradeTest::gradesScores()
{
    QFETCH(Scores, scores);
    QFETCH(QString, letter);
    QCOMPARE(grading::letterGrade(scores), letter);
}

void LetterGradeTest::raisesOverflow_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::newRow("32767 then 1 at the second step") << Scores{"32767", "1", "0"};
    QTest::newRow("below -32768") << Scores{"-32768", "-1", ""};
    QTest::newRow("32767.5 rounds out of range") << Scores{"32767.5", "", ""};
    QTest::newRow("beyond the float range") << Scores{"1e400", "", ""};
    QTest::newRow("huge but finite") << Scores{"1e300", "", ""};
}

void LetterGradeTest::raisesOverflow()
{
    QFETCH(Scores, scores);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, grading::letterGrade(scores));
}

void LetterGradeTest::everyWholeTotalFollowsTheWholeNumberRule()
{
    const auto expectedLetter = [](int total) {
        if (total >= 270)
            return QStringLiteral("A");
        if (total >= 240)
            return QStringLiteral("B");
        if (total >= 180)
            return QStringLiteral("C");
        if (total >= 120)
            return QStringLiteral("D");
        return QStringLiteral("E");
    };
    for (int total = -32768; total <= 32767; ++total) {
        const QString letter = grading::letterGrade({QString::number(total), QString(), QString()});
        if (letter != expectedLetter(total))
            QFAIL(qPrintable(QStringLiteral("total %1 gave %2").arg(total).arg(letter)));
    }
}

QTEST_GUILESS_MAIN(LetterGradeTest)
#include "LetterGradeTest.moc"
