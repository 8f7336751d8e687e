// Letter grades per second, from a spread of typical score texts as Compute Grade reads them.

#include "windows/ScoreTexts.h"

#include <QElapsedTimer>
#include <cstdio>

int main()
{
    const std::array<std::array<QString, 3>, 4> inputs = {{
        {"90", "85", "95"},
        {"89.5", "90.5", "90"},
        {"", "", ""},
        {"72", "64.25", "1e2"},
    }};
    const int rounds = 2'000'000;
    int letterA = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        letterA += letterGradeOfScoreTexts(inputs[i % inputs.size()]) == u"A";
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("letter grades: %.0f per second (%d computed, %d A)\n", rounds / seconds, rounds,
                letterA);
    return 0;
}
