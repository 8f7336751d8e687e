// The grade report's layout: tab columns in the text, then whole documents written as PDF
// files and read back with each word at the column where it was printed.

#include "report/GradeReport.h"
#include "records/GradesFile.h"
#include "records/RecordFormat.h"
#include "runtime/RuntimeError.h"
#include "runtime/printing/PrintLines.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemporaryDriveA.h"

#include <QGuiApplication>
#include <QTest>

namespace {

QString row(const QString& name, const QString& letter)
{
    return QString(4, u' ') + name.leftJustified(15, u' ') + letter;
}

const QString heading = row("Student", "Grade");

} // namespace

class GradeReportTest : public QObject {
    Q_OBJECT

private slots:
    void itemsGoToTheirColumns_data();
    void itemsGoToTheirColumns();
    void printsHeadingThenRecordsInFileOrder();
    void emptyFilePrintsTheHeadingOnly();
    void longReportRunsOverSeveralPages();
    void nameWiderThanThePageIsNotCut();
    void combiningAccentsKeepTheirColumns();
    void decomposedNameSetsItsGradeWhereTheComposedOneDoes_data();
    void decomposedNameSetsItsGradeWhereTheComposedOneDoes();
    void lineCutShortPrintsOnItsOwnLine();
    void linesHoldingNulBytesPrintAsDamagedLines();
    void missingGradesFilePrintsNothing();

private:
    QString printToPdf(const TemporaryDriveA& drive);
};

void GradeReportTest::itemsGoToTheirColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("short name") << "Ann" << QStringList{row("Ann", "A")};
    QTest::newRow("empty name") << "" << QStringList{QString(19, u' ') + "A"};
    QTest::newRow("name ending two columns before the grade")
        << "Fourteen chars" << QStringList{"    Fourteen chars A"};
    QTest::newRow("name running up to the grade column moves the grade down")
        << "Fifteen chars.." << QStringList{"    Fifteen chars..", QString(19, u' ') + "A"};
    QTest::newRow("combining accent takes no column of its own")
        << QString::fromUtf8("Jose\xcc\x81")
        << QStringList{QString::fromUtf8("    Jose\xcc\x81") + QString(11, u' ') + "A"};
    // Found by the layout fuzzer: counted apart from the blank before it, a leading mark made
    // the grade land one column left of its own.
    QTest::newRow("name starting with a combining mark")
        << QString::fromUtf8("\xd8\x99x")
        << QStringList{QString::fromUtf8("    \xd8\x99x") + QString(14, u' ') + "A"};
    QTest::newRow("name ending in a prefix mark")
        << QString::fromUtf8("x\xd8\x80")
        << QStringList{QString::fromUtf8("    x\xd8\x80") + QString(14, u' ') + "A"};
    QTest::newRow("name past the grade column moves the grade down")
        << "Bartholomew Fitzgerald-Smythe"
        << QStringList{"    Bartholomew Fitzgerald-Smythe", QString(19, u' ') + "A"};
}

void GradeReportTest::itemsGoToTheirColumns()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);

    runtime::PrintLines text;
    text.print(5, name);
    text.print(20, QStringLiteral("A"));
    text.endLine();
    QCOMPARE(text.lines(), lines);
}

QString GradeReportTest::printToPdf(const TemporaryDriveA& drive)
{
    const QString pdf = drive.folder() + "/report.pdf";
    runtime::Printer printer = runtime::Printer::toPdfFile(QStringLiteral("grade report"), pdf);
    report::printGradeReport(records::gradesFilePath, printer);
    return pdf;
}

void GradeReportTest::printsHeadingThenRecordsInFileOrder()
{
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Doe, Pat\",\"A\"\r\n\"Zo\xc3\xab \xc3\x91\xc3\xba\xc3\xb1"
                           "ez\",\"C\"\r\n"
                           "\"Say \"hi\"\",\"B\"\r\n\"Doe, Pat\",\"D\"\r\n");
    QCOMPARE(
        pdfLines(printToPdf(drive)),
        (QStringList{heading, "", row("Doe, Pat", "A"), row(QString::fromUtf8("Zoë Ñúñez"), "C"),
                     row("Say \"hi\"", "B"), row("Doe, Pat", "D")}));
}

void GradeReportTest::emptyFilePrintsTheHeadingOnly()
{
    const TemporaryDriveA drive;
    drive.writeGradesBytes("");
    // The empty line after the heading is on paper, but leaves no trace in the text.
    QCOMPARE(pdfPages(printToPdf(drive)), QList<QStringList>{{heading}});
}

void GradeReportTest::longReportRunsOverSeveralPages()
{
    const TemporaryDriveA drive;
    QStringList expected{heading, ""};
    QByteArray file;
    for (int i = 1; i <= 300; ++i) {
        const QString name = QStringLiteral("Student %1").arg(i, 3, 10, QChar(u'0'));
        const QString letter = QString(QChar(u'A' + i % 5));
        file += records::encodeRecord({name, letter});
        expected.append(row(name, letter));
    }
    drive.writeGradesBytes(file);

    const QList<QStringList> pages = pdfPages(printToPdf(drive));
    QVERIFY2(pages.size() >= 4, qPrintable(QStringLiteral("%1 pages").arg(pages.size())));
    QStringList printed;
    for (const QStringList& page : pages) {
        QVERIFY(!page.isEmpty());
        printed += page;
    }
    QCOMPARE(printed, expected);
}

void GradeReportTest::nameWiderThanThePageIsNotCut()
{
    const TemporaryDriveA drive;
    const QString name = QString("Name").repeated(30); // 120 characters, wider than the page
    records::appendGradeRecord(records::gradesFilePath, {name, "B"});

    const QStringList lines = pdfLines(printToPdf(drive));
    QVERIFY2(lines.size() >= 5, qPrintable(lines.join(u'\n')));
    QString printedName;
    for (qsizetype i = 2; i < lines.size() - 1; ++i) {
        QVERIFY2(lines[i].startsWith(u"    ") && !lines[i].startsWith(u"     "),
                 qPrintable(lines[i]));
        printedName += lines[i].trimmed();
    }
    QCOMPARE(printedName, name);
    QCOMPARE(lines.last(), QString(19, u' ') + "B");
}

void GradeReportTest::combiningAccentsKeepTheirColumns()
{
    // "José" typed with a separate combining accent takes four columns, like the composed form.
    const TemporaryDriveA drive;
    const QString decomposed = QString::fromUtf8("Jose\xcc\x81 Ruiz");
    records::appendGradeRecord(records::gradesFilePath, {decomposed, "B"});
    records::appendGradeRecord(records::gradesFilePath, {"Ann", "C"});

    const QStringList lines = pdfLines(printToPdf(drive));
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[2].normalized(QString::NormalizationForm_C),
             row(QString::fromUtf8("José Ruiz"), "B"));
    QCOMPARE(lines[3], row("Ann", "C"));
}

void GradeReportTest::decomposedNameSetsItsGradeWhereTheComposedOneDoes_data()
{
    QTest::addColumn<QString>("composed");

    QTest::newRow("acute accent") << QString::fromUtf8("José Ruiz");
    QTest::newRow("two accented letters") << QString::fromUtf8("Zoë Ñúñez");
    QTest::newRow("accent on the last letter") << QString::fromUtf8("Renée");
}

void GradeReportTest::decomposedNameSetsItsGradeWhereTheComposedOneDoes()
{
    // The same name typed two ways, each accent one character or a letter followed by a
    // combining accent: a reader sees the same letters, so the grades stand one above the other,
    // under the heading's "Grade".
    QFETCH(QString, composed);
    const TemporaryDriveA drive;
    records::appendGradeRecord(records::gradesFilePath, {composed, "B"});
    records::appendGradeRecord(records::gradesFilePath,
                               {composed.normalized(QString::NormalizationForm_D), "C"});

    QHash<QString, double> leftEdges;
    for (const PdfWord& word : pdfWords(printToPdf(drive)))
        leftEdges.insert(word.text, word.left);
    QVERIFY2(leftEdges.contains("Grade") && leftEdges.contains("B") && leftEdges.contains("C"),
             qPrintable(QStringList(leftEdges.keys()).join(u' ')));
    QCOMPARE(qRound(leftEdges["B"] * 10), qRound(leftEdges["Grade"] * 10));
    QCOMPARE(qRound(leftEdges["C"] * 10), qRound(leftEdges["B"] * 10));
}

void GradeReportTest::lineCutShortPrintsOnItsOwnLine()
{
    // A hand-edited `"Alice","` keeps to its own line; the records after it print whole.
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Alice\",\"\r\n\"Bob\",\"B\"\r\n\"Carol\",\"C\"\r\n");
    QCOMPARE(pdfLines(printToPdf(drive)),
             (QStringList{heading, "", "    \"Alice\",\"", row("Bob", "B"), row("Carol", "C")}));
}

void GradeReportTest::linesHoldingNulBytesPrintAsDamagedLines()
{
    // What a power cut can leave of two records: a name never written (NUL bytes), and a line
    // of nothing but NUL bytes. Neither is a grade: each prints whole in the name column.
    const TemporaryDriveA drive;
    const QByteArray nuls(3, '\0');
    drive.writeGradesBytes("\"Ann\",\"A\"\r\n\"" + nuls + "\",\"B\"\r\n" + nuls + nuls +
                           "\r\n\"Bo\",\"C\"\r\n");
    // A NUL character takes a blank's width on paper.
    QCOMPARE(pdfLines(printToPdf(drive)),
             (QStringList{heading, "", row("Ann", "A"), "    \"   \",\"B\"", "", row("Bo", "C")}));
}

void GradeReportTest::missingGradesFilePrintsNothing()
{
    const TemporaryDriveA drive;
    QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError, printToPdf(drive));
    QVERIFY(!QFile::exists(drive.folder() + "/report.pdf"));
}

QTEST_MAIN(GradeReportTest)
#include "GradeReportTest.moc"
