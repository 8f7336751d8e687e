// Appends COUNT records named "PREFIX-i" with letter "A" to the grades file; used to run
// several appending copies of the program side by side.

#include "records/GradesFile.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return 2;
    const QString prefix = arguments[1];
    const int count = arguments[2].toInt();
    for (int i = 0; i < count; ++i)
        records::appendGradeRecord(records::gradesFilePath,
                                   {prefix + u'-' + QString::number(i), "A"});
    return 0;
}
