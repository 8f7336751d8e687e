// Appends COUNT records named "PREFIX-i" with letter "A" to the grades file, the name padded
// with "x" to NAME_LENGTH characters when given; used to run several appending copies of the
// program side by side, and to kill one in the middle of its appends.
// Usage: append_records PREFIX COUNT [NAME_LENGTH]

#include "records/GradesFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileSizeLimit.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    runtime::failWritesPastTheFileSizeLimit();
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;
    const QString prefix = arguments[1];
    const int count = arguments[2].toInt();
    const int nameLength = arguments.size() == 4 ? arguments[3].toInt() : 0;
    for (int i = 0; i < count; ++i) {
        const QString name = prefix + u'-' + QString::number(i);
        try {
            records::appendGradeRecord(records::gradesFilePath,
                                       {name.leftJustified(nameLength, u'x'), "A"});
        } catch (const runtime::RuntimeError& error) {
            std::fprintf(stderr, "%s: record %d: %s\n", qPrintable(prefix), i, error.what());
            return 1;
        }
    }
    return 0;
}
