#pragma once

// The letter grade of the three score boxes' texts, as Compute Grade takes it: each text is
// read as a number (see runtime/numbers/TextToNumber.h) and added to the exam total before
// the next is read, box 0 first. So when several boxes are wrong, the first box whose reading
// or addition fails decides the error, and the boxes after it are never read.
//
// An arithmetic error is raised again in the user's words: the box by its label ("Exam 2"),
// the total so far, that no grade was given or saved, and what to do.

#include <QString>
#include <array>

QString letterGradeOfScoreTexts(const std::array<QString, 3>& scoreTexts);
