// One append to or one reading of the grades file, as the windows do it; prints "ok" or the
// message the user would see, and the milliseconds it took.
// Usage: grades_file_probe append|read

#include "records/GradesFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileSizeLimit.h"
#include "tests/support/ReadGrades.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    runtime::failWritesPastTheFileSizeLimit();
    const bool append = application.arguments().value(1) == u"append";
    QElapsedTimer timer;
    timer.start();
    QString outcome = QStringLiteral("ok");
    try {
        if (append)
            records::appendGradeRecord(records::gradesFilePath, {"Xavier Long", "B"});
        else
            outcome += QStringLiteral(", %1 records").arg(readAllGrades().size());
    } catch (const runtime::RuntimeError& error) {
        outcome = error.message();
    }
    std::printf("%s\t%lld ms\n", qPrintable(outcome), static_cast<long long>(timer.elapsed()));
    return 0;
}
