// Letter grades: from the three score texts as Compute Grade reads them (the boundaries, the
// per-step rounding, overflow and which box's error wins), and from every 16-bit total.

#include "grading/LetterGrade.h"
#include "grading/ExamTotal.h"
#include "runtime/RuntimeError.h"
#include "windows/ScoreTexts.h"

#include <QTest>

using Scores = std::array<QString, 3>;
// Scores has to be a registered metatype so that QTest::addColumn<Scores> and QFETCH can carry the
// three box texts in data rows.
Q_DECLARE_METATYPE(Scores)

class LetterGradeTest : public QObject {
    Q_OBJECT

private slots:
    void gradesScores_data();
    void gradesScores();
    void raisesOverflow_data();
    void raisesOverflow();
    void firstFailingBoxDecidesTheError_data();
    void firstFailingBoxDecidesTheError();
    void failedAdditionKeepsTheTotal();
    void everyWholeTotalFollowsTheWholeNumberRule();
};

// Each row gives the three box texts as typed and the letter expected. Every threshold (270, 240,
// 180, 120) is tested at its value and at one below it.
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
    // 89.5 rounds to 90, then 90 + 90.5 = 180.5 rounds to the even 180, then 180 + 90 = 270, so
    // the total reaches A.
    QTest::newRow("rounding each step 89.5 90.5 90") << Scores{"89.5", "90.5", "90"} << "A";
    // Each step rounds: 89.5 -> 90, 179.5 -> 180, 269.5 -> 270. Rounding the sum 268.5 once at
    // the end would give 268 and "B".
    QTest::newRow("89.5 three times rounds up to 270") << Scores{"89.5", "89.5", "89.5"} << "A";
    QTest::newRow("0.5 three times totals 0") << Scores{"0.5", "0.5", "0.5"} << "E";
    // 2.5 rounds to 2, then 2 + 2.5 = 4.5 rounds to 4, then 4 + 2.5 = 6.5 rounds to 6, so the
    // total stays far below 8.
    QTest::newRow("2.5 three times totals 6 not 8") << Scores{"2.5", "2.5", "2.5"} << "E";
    // 90 + 90 = 180, then 180 + 89.5 = 269.5 rounds to the even 270 (A). In the next row 179 +
    // 89.5 = 268.5 rounds to the even 268 (B).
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
    // A box that reads as no number counts as 0, so 90 + 90 = 180 gives C. In the next row a
    // leading number followed by other text counts as that number.
    QTest::newRow("non-numeric text adds nothing") << Scores{"abc", "90", "90"} << "C";
    QTest::newRow("trailing text after the number") << Scores{"90 points", "90", "90"} << "A";
    QTest::newRow("exponent form") << Scores{"9e1", "9E1", "90"} << "A";
}

void LetterGradeTest::gradesScores()
{
    QFETCH(Scores, scores);
    QFETCH(QString, letter);
    QCOMPARE(letterGradeOfScoreTexts(scores), letter);
}

// Each row must raise runtime::RuntimeError, either because the running total leaves the 16-bit
// range at some step or because a text reads as a number beyond the range of a double.
void LetterGradeTest::raisesOverflow_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::newRow("32767 then 1 at the second step") << Scores{"32767", "1", "0"};
    QTest::newRow("below -32768") << Scores{"-32768", "-1", ""};
    // 32767.5 rounds to the even 32768 at the first step, which is one past the largest 16-bit
    // value.
    QTest::newRow("32767.5 rounds out of range") << Scores{"32767.5", "", ""};
    QTest::newRow("beyond the float range") << Scores{"1e400", "", ""};
    // 1e300 is a valid double, so the text is read, but it cannot become a 16-bit total.
    QTest::newRow("huge but finite") << Scores{"1e300", "", ""};
}

void LetterGradeTest::raisesOverflow()
{
    QFETCH(Scores, scores);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, letterGradeOfScoreTexts(scores));
}

// The rows name the boxes from 0, while the messages name them Exam 1 to 3. Each row checks which
// error wins when more than one box would fail, and the exact text the user reads.
void LetterGradeTest::firstFailingBoxDecidesTheError_data()
{
    QTest::addColumn<Scores>("scores");
    QTest::addColumn<QString>("message");

    // The Exam 1 message names no total so far, because nothing has been added yet. Later exams
    // name the total before them, written with a thousands separator.
    const auto above = [](int box, const char* totalSoFar) {
        return box == 1 ? QStringLiteral("Cannot compute the grade: the score in Exam 1 takes the "
                                         "total above 32,767, the largest total that can be "
                                         "graded. No grade was given and nothing was saved. "
                                         "Correct the score in Exam 1 and click Compute Grade "
                                         "again.")
                        : QStringLiteral("Cannot compute the grade: adding Exam %1 to the total "
                                         "so far (%2) takes the total above 32,767, the largest "
                                         "total that can be graded. No grade was given and "
                                         "nothing was saved. Correct the scores and click "
                                         "Compute Grade again.")
                              .arg(box)
                              .arg(QLatin1StringView(totalSoFar));
    };
    // %1 appears twice in this text, so both mentions of the exam take the box number.
    const auto tooLarge = [](int box, const char* typed) {
        return QStringLiteral("Cannot compute the grade: the score in Exam %1, %2, is too large a "
                              "number to compute with. No grade was given and nothing was saved. "
                              "Correct the score in Exam %1 and click Compute Grade again.")
            .arg(box)
            .arg(QString::fromUtf8(typed));
    };
    // Box 2 would fail its reading, but the addition of box 1 fails first.
    QTest::newRow("sum of box 1 before reading box 2")
        << Scores{"32767", "1", "1e400"} << above(2, "32,767");
    // Box 0's text 1e400 cannot be read as a number, so its error comes before any sum, even
    // though the 40000 in box 1 would overflow too.
    QTest::newRow("reading of box 0 before its sum")
        << Scores{"1e400", "40000", ""} << tooLarge(1, "1e400");
    // 40000 alone passes 32,767 when box 0 is added, so box 1's unreadable 1e400 is never reached.
    QTest::newRow("sum of box 0 before reading box 1")
        << Scores{"40000", "1e400", ""} << above(1, "");
    // -0.5 rounds to the even 0, so the total stays -32,768 after Exam 2, and the -1 of Exam 3
    // takes it below the smallest total.
    QTest::newRow("negative side, the total so far named")
        << Scores{"-32768", "-0.5", "-1"}
        << QStringLiteral("Cannot compute the grade: adding Exam 3 to the total so far (-32,768) "
                          "takes the total below -32,768, the smallest total that can be graded. "
                          "No grade was given and nothing was saved. Correct the scores and click "
                          "Compute Grade again.");
    QTest::newRow("32767.5 in box 0 rounds past the largest")
        << Scores{"32767.5", "", ""} << above(1, "");
    // The message shows the second box's text with its outer blanks trimmed and its tail replaced
    // by an ellipsis.
    QTest::newRow("the text as typed, blanks trimmed and cut short")
        << Scores{"5", "  1e999 and a very long remark after it  ", ""}
        << tooLarge(2, "1e999 and a very long remark\u2026");
}

// QFAIL ends the row if no error is thrown. Otherwise the caught message must match the expected
// one word for word.
void LetterGradeTest::firstFailingBoxDecidesTheError()
{
    QFETCH(Scores, scores);
    QFETCH(QString, message);
    try {
        letterGradeOfScoreTexts(scores);
        QFAIL("no error was raised");
    } catch (const runtime::RuntimeError& error) {
        QCOMPARE(error.message(), message);
    }
}

// 32000 + 800 = 32800 passes 32,767, so add throws and the total must still read 32000. A NaN
// score must also throw without changing the total.
void LetterGradeTest::failedAdditionKeepsTheTotal()
{
    grading::ExamTotal total;
    total.add(32000.0);
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, total.add(800.0));
    QCOMPARE(total.value(), qint16(32000));
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, total.add(qQNaN()));
    QCOMPARE(total.value(), qint16(32000));
}

// Checks all 65,536 16-bit totals two ways: through grading::letterGrade, and as text typed into
// the first box with the other two empty. Both are compared against the thresholds written out
// here.
void LetterGradeTest::everyWholeTotalFollowsTheWholeNumberRule()
{
    const auto expectedLetter = [](int total) {
        if (total >= 270)
            return 'A';
        if (total >= 240)
            return 'B';
        if (total >= 180)
            return 'C';
        if (total >= 120)
            return 'D';
        return 'E';
    };
    for (int total = -32768; total <= 32767; ++total) {
        const char expected = expectedLetter(total);
        const char fromTotal = grading::letterGrade(qint16(total));
        const QString fromTexts =
            letterGradeOfScoreTexts({QString::number(total), QString(), QString()});
        // A single QFAIL at the first mismatch names the total and both results, instead of one
        // comparison for every total.
        if (fromTotal != expected || fromTexts != QChar::fromLatin1(expected)) {
            QFAIL(qPrintable(QStringLiteral("total %1 gave %2 from the number, %3 from the text")
                                 .arg(total)
                                 .arg(QChar::fromLatin1(fromTotal))
                                 .arg(fromTexts)));
        }
    }
}

QTEST_GUILESS_MAIN(LetterGradeTest)
#include "LetterGradeTest.moc"
