#include "ScoreTexts.h"

#include "grading/ExamTotal.h"
#include "grading/LetterGrade.h"
#include "runtime/numbers/TextToNumber.h"

QString letterGradeOfScoreTexts(const std::array<QString, 3>& scoreTexts)
{
    grading::ExamTotal examTotal;
    for (const QString& text : scoreTexts)
        examTotal.add(runtime::textToNumber(text));
    return QString(QChar::fromLatin1(grading::letterGrade(examTotal.value())));
}
