// Prints the grades file as the report reads it, one record a line: the letter (or "-" for a
// line that is not a record), a tab, and the name, with each control character shown as \xNN
// so that NUL bytes can be seen. On failure prints the message the user would see and exits 1.
// Usage: print_records

#include "runtime/RuntimeError.h"
#include "tests/support/ReadGrades.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    try {
        for (const records::GradeRecord& record : readAllGrades()) {
            QString name;
            for (const QChar character : record.name) {
                if (character.unicode() < 0x20)
                    name += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QChar(u'0'));
                else
                    name += character;
            }
            std::printf("%s\t%s\n", record.letter.isEmpty() ? "-" : qPrintable(record.letter),
                        qPrintable(name));
        }
    } catch (const runtime::RuntimeError& error) {
        std::printf("%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
