// Reads the grades file written by append_records and sorts its lines into whole records
// ("PREFIX-i" padded with "x", letter A), torn records (a whole record's beginning, cut short:
// a writer died in its write) and damaged lines (anything else, such as two records glued into
// one line). With --in-order it also counts the writers whose records are not all there, in
// the order they were written.
// With --letters it prints only the letters of every record read, one blank between them (a
// line that is not a record has no letter: two blanks).
// Usage: check_records [--in-order]; prints "WHOLE whole, TORN torn, DAMAGED damaged[, ...]"
//        check_records --letters

#include "tests/support/ReadGrades.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const bool inOrder = application.arguments().contains(QStringLiteral("--in-order"));
    if (application.arguments().contains(QStringLiteral("--letters"))) {
        QStringList letters;
        for (const records::GradeRecord& record : readAllGrades())
            letters.append(record.letter);
        std::printf("%s\n", qPrintable(letters.join(u' ')));
        return 0;
    }
    static const QRegularExpression whole(QStringLiteral("^([a-z]+[0-9]*)-([0-9]+)x*$"));
    static const QRegularExpression torn(
        QStringLiteral("^\"([a-z]+[0-9]*(-[0-9]*x*)?)?(\"(,(\"(A\"?)?)?)?)?$"));

    long wholeCount = 0, tornCount = 0, damagedCount = 0;
    QHash<QString, long> nextOfWriter;
    QSet<QString> writersOutOfOrder;
    for (const records::GradeRecord& record : readAllGrades()) {
        const QRegularExpressionMatch match = whole.match(record.name);
        if (match.hasMatch() && record.letter == u"A") {
            ++wholeCount;
            const QString writer = match.captured(1);
            const long number = match.captured(2).toLong();
            if (number != nextOfWriter.value(writer, 0))
                writersOutOfOrder.insert(writer);
            nextOfWriter[writer] = number + 1;
        } else if (record.letter.isEmpty() && torn.match(record.name).hasMatch()) {
            ++tornCount;
        } else {
            ++damagedCount;
        }
    }
    std::printf("%ld whole, %ld torn, %ld damaged", wholeCount, tornCount, damagedCount);
    if (inOrder)
        std::printf(", %lld writers out of order",
                    static_cast<long long>(writersOutOfOrder.size()));
    std::printf("\n");
    return damagedCount == 0 ? 0 : 1;
}
