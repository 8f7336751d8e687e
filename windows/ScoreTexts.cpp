/*
 * Reads the three score texts into a grading::ExamTotal and maps the total to a letter. Each
 * runtime::ArithmeticError met on the way is thrown again as a runtime::RuntimeError whose message
 * names the box, the text as typed or the total so far, and what to correct.
 */
#include "ScoreTexts.h"

#include "grading/ExamTotal.h"
#include "grading/LetterGrade.h"
#include "runtime/numbers/Arithmetic.h"
#include "runtime/numbers/TextToNumber.h"

#include <QLocale>
#include <limits>

namespace {

// The boxes as the window labels them.
QString boxLabel(int box)
{
    // Boxes count from 0 and labels from 1, so box 1 reads as "Exam 2".
    return QStringLiteral("Exam %1").arg(box + 1);
}

// A whole number as the messages write it: 32,767.
QString shown(int number)
{
    // A fixed English locale keeps the grouping comma whatever the machine's locale: 32767 reads
    // "32,767".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

// The box's text as typed, shortened when it is long.
QString typed(const QString& text)
{
    constexpr qsizetype longest = 30;
    const QString trimmed = text.trimmed();
    // A text longer than 30 characters keeps its first 29, trimmed again so no space sits before
    // the ellipsis, which makes the whole at most 30.
    return trimmed.size() <= longest ? trimmed
                                     : trimmed.left(longest - 1).trimmed() + QChar(0x2026);
}

// Where the total went: "above 32,767, the largest total that can be graded".
QString pastTheLimit(const runtime::ArithmeticError& error)
{
    // Only outOfRange says which side the total went; any other kind is told as a result that is
    // not a number.
    if (error.kind() != runtime::ArithmeticError::outOfRange)
        return QStringLiteral("to a result that is not a number");
    // The sign of the value the error carries picks the qint16 limit named; a negative one gives
    // -32,768.
    if (error.value() < 0) {
        return QStringLiteral("below %1, the smallest total that can be graded")
            .arg(shown(std::numeric_limits<qint16>::min()));
    }
    return QStringLiteral("above %1, the largest total that can be graded")
        .arg(shown(std::numeric_limits<qint16>::max()));
}

[[noreturn]] void raiseScoreError(const QString& what, const QString& toCorrect)
{
    throw runtime::RuntimeError(
        QStringLiteral("Cannot compute the grade: %1. No grade was given and nothing was saved. "
                       "Correct the %2 and click Compute Grade again.")
            .arg(what, toCorrect));
}

[[noreturn]] void raiseUnreadableScore(int box, const QString& text)
{
    raiseScoreError(QStringLiteral("the score in %1, %2, is too large a number to compute with")
                        .arg(boxLabel(box), typed(text)),
                    QStringLiteral("score in %1").arg(boxLabel(box)));
}

[[noreturn]] void raiseTotalOutOfRange(const runtime::ArithmeticError& error, int box,
                                       qint16 totalSoFar)
{
    // Box 0 has no earlier total, so only its own score is blamed; a later box may overflow
    // because of any score before it, so the user is asked to correct the scores.
    if (box == 0) {
        raiseScoreError(QStringLiteral("the score in %1 takes the total %2")
                            .arg(boxLabel(box), pastTheLimit(error)),
                        QStringLiteral("score in %1").arg(boxLabel(box)));
    }
    raiseScoreError(QStringLiteral("adding %1 to the total so far (%2) takes the total %3")
                        .arg(boxLabel(box), shown(totalSoFar), pastTheLimit(error)),
                    QStringLiteral("scores"));
}

} // namespace

QString letterGradeOfScoreTexts(const std::array<QString, 3>& scoreTexts)
{
    grading::ExamTotal examTotal;
    for (int box = 0; box < int(scoreTexts.size()); ++box) {
        // The 0 only initialises the variable: a failed read throws from raiseUnreadableScore and
        // never reaches the add.
        double score = 0;
        try {
            score = runtime::textToNumber(scoreTexts[box]);
        } catch (const runtime::ArithmeticError&) {
            raiseUnreadableScore(box, scoreTexts[box]);
        }
        try {
            examTotal.add(score);
        } catch (const runtime::ArithmeticError& error) {
            // The total passed is what examTotal.value() returns after the failed add, and the
            // message names it as the total so far.
            raiseTotalOutOfRange(error, box, examTotal.value());
        }
    }
    // grading::letterGrade gives a single Latin-1 character, made here into a one-character
    // string.
    return QString(QChar::fromLatin1(grading::letterGrade(examTotal.value())));
}
