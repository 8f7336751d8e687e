// The grade report's layout: tab columns in the text, then whole documents written as PDF
// files and read back with each word at the column where it was printed.

#include "report/GradeReport.h"
#include "records/GradesFile.h"
#include "records/RecordFormat.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileSizeLimit.h"
#include "runtime/printing/Graphemes.h"
#include "runtime/printing/LineLayout.h"
#include "runtime/printing/PageLayout.h"
#include "runtime/printing/PrintLines.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemporaryDriveA.h"

#include <QGuiApplication>
#include <QTest>
#include <sys/resource.h>

namespace {

QString row(const QString& name, const QString& letter)
{
    return QString(4, u' ') + name.leftJustified(15, u' ') + letter;
}

const QString heading = row("Student", "Grade");

// The page margin in points.
constexpr double margin = runtime::page::marginMillimetres / 25.4 * 72;

// Lines of items as `column:"text"`, the items of a line separated by a blank.
QStringList describe(const QList<runtime::PrintLine>& lines)
{
    QStringList described;
    for (const runtime::PrintLine& line : lines) {
        QStringList items;
        for (const runtime::PrintItem& item : line)
            items.append(QStringLiteral("%1:\"%2\"").arg(item.column).arg(item.text));
        described.append(items.join(u' '));
    }
    return described;
}

// Cells as a font would take them: Chinese characters two cells wide, as a fallback font draws
// them next to the fixed-pitch one; a private-use character that no font has; a long emoji
// sequence that no font joins, each emoji of it drawn eight cells wide; and '@' two cells wide,
// as in a font whose plain characters are not all one cell.
double testCells(QStringView cluster)
{
    double cells = 0;
    for (const char32_t c : cluster.toUcs4()) {
        if (c >= 0xE000 && c <= 0xF8FF)
            return runtime::missingCharacter;
        if (QChar::isMark(c) || c == 0x200D)
            continue;
        cells += (c >= 0x4E00 && c <= 0x9FFF) || c == u'@' ? 2 : c >= 0x1F300 ? 8 : 1;
    }
    return cells;
}

double oneCellPerCharacter(QStringView cluster)
{
    return runtime::graphemeCount(cluster);
}

} // namespace

class GradeReportTest : public QObject {
    Q_OBJECT

private slots:
    void itemsGoToTheirColumns_data();
    void itemsGoToTheirColumns();
    void itemsShareALineOnlyLeftToRight_data();
    void itemsShareALineOnlyLeftToRight();
    void longItemsWrapBetweenWholeCharacters_data();
    void longItemsWrapBetweenWholeCharacters();
    void printsHeadingThenRecordsInFileOrder();
    void emptyFilePrintsTheHeadingOnly();
    void longReportRunsOverSeveralPages();
    void nothingPrintsOutsideTheMargins_data();
    void nothingPrintsOutsideTheMargins();
    void nameWiderThanItsColumnIsNotCut();
    void combiningAccentsKeepTheirColumns();
    void namesInOtherScriptsPrintInTheirLetters_data();
    void namesInOtherScriptsPrintInTheirLetters();
    void decomposedNameSetsItsGradeWhereTheComposedOneDoes_data();
    void decomposedNameSetsItsGradeWhereTheComposedOneDoes();
    void namePrintsWithinItsColumn_data();
    void namePrintsWithinItsColumn();
    void lineCutShortPrintsOnItsOwnLine();
    void linesHoldingNulBytesPrintAsDamagedLines();
    void missingGradesFilePrintsNothing();
    void documentThatCannotBeWrittenWholeIsReported();

private:
    QString printToPdf(const TemporaryDriveA& drive);
    void checkWithinTheMargins(const QString& pdf);
    void checkOnlyTheGradeUnderGrade(const QString& pdf, const QString& letter);
};

void GradeReportTest::itemsGoToTheirColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");

    const QString grade = QStringLiteral(" 20:\"E\"");
    QTest::newRow("short name") << "Ann" << QStringList{"5:\"Ann\"" + grade};
    QTest::newRow("empty name") << "" << QStringList{"5:\"\"" + grade};
    QTest::newRow("name filling its column")
        << "Fourteen chars" << QStringList{"5:\"Fourteen chars\"" + grade};
    QTest::newRow("name one character longer than its column")
        << "Fifteen chars.." << QStringList{"5:\"Fifteen chars.\"" + grade, "5:\".\""};
    QTest::newRow("long name wraps in its column, its grade on its first row")
        << "Bartholomew Fitzgerald-Smythe"
        << QStringList{"5:\"Bartholomew Fi\"" + grade, "5:\"tzgerald-Smyth\"", "5:\"e\""};
    QTest::newRow("letters with combining accents take a column each")
        << QString::fromUtf8("Jose\xcc\x81 Rene\xcc\x81"
                             "e Ab")
        << QStringList{QString::fromUtf8("5:\"Jose\xcc\x81 Rene\xcc\x81"
                                         "e Ab\"") +
                       grade};
    QTest::newRow("name starting with a combining mark")
        << QString::fromUtf8("\xd8\x99x")
        << QStringList{QString::fromUtf8("5:\"\xd8\x99x\"") + grade};
    // Reaching the grade column is a matter of drawn width, not of the count of characters.
    QTest::newRow("seven wide characters fill the column")
        << QString::fromUtf8("李小龍李小龍李")
        << QStringList{QString::fromUtf8("5:\"李小龍李小龍李\"") + grade};
    QTest::newRow("the eighth wide character goes below")
        << QString::fromUtf8("李小龍李小龍李小")
        << QStringList{QString::fromUtf8("5:\"李小龍李小龍李\"") + grade,
                       QString::fromUtf8("5:\"小\"")};
    // A name cannot put a letter of its own where the grades stand.
    QTest::newRow("spaces before a fake grade")
        << "Hal" + QString(12, u' ') + "A"
        << QStringList{"5:\"Hal           \"" + grade, "5:\" A\""};
    QTest::newRow("tabs before a fake grade") << "Hal\t\tA" << QStringList{"5:\"Hal  A\"" + grade};
    QTest::newRow("line and paragraph separators show as blanks")
        << QString::fromUtf8("Ivy\u2028Smith\u2029Jo\u0085\x0b\x0c")
        << QStringList{"5:\"Ivy Smith Jo  \"" + grade, "5:\" \""};
    QTest::newRow("direction overrides show as blanks")
        << QString::fromUtf8("\u202EEvE yllaM\u202C") << QStringList{"5:\" EvE yllaM \"" + grade};
    QTest::newRow("direction isolates and embeddings show as blanks")
        << QString::fromUtf8("\u2067a\u2069\u202Bb\u202A\u2066")
        << QStringList{"5:\" a  b  \"" + grade};
    QTest::newRow("a character no font has shows as the replacement character")
        << QString::fromUtf8("Ann\uE000")
        << QStringList{QString::fromUtf8("5:\"Ann\uFFFD\"") + grade};
    QTest::newRow("a character wider than its column is cut inside it")
        << QString::fromUtf8("ab👩‍👩‍👧")
        << QStringList{QString::fromUtf8("5:\"ab👩‍\"") + grade,
                       QString::fromUtf8("5:\"👩‍\""), QString::fromUtf8("5:\"👧\"")};
}

// The report's name and grade on a page 80 columns wide.
void GradeReportTest::itemsGoToTheirColumns()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);

    runtime::PrintLines text;
    text.print(5, name);
    text.print(20, QStringLiteral("E"));
    text.endLine();
    QCOMPARE(text.lines().size(), 1);
    QCOMPARE(describe(runtime::LineLayout(80, testCells).rows(text.lines().first())), rows);
}

void GradeReportTest::itemsShareALineOnlyLeftToRight_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("left to right, a blank between")
        << QList<int>{1, 3, 10} << QStringList{"1:\"a\" 3:\"b\" 10:\"c\""};
    QTest::newRow("next to each other") << QList<int>{1, 2} << QStringList{"1:\"a\"", "2:\"b\""};
    QTest::newRow("the same column") << QList<int>{5, 5} << QStringList{"5:\"a\"", "5:\"b\""};
    QTest::newRow("right to left") << QList<int>{20, 5} << QStringList{"20:\"a\"", "5:\"b\""};
    QTest::newRow("column 0 and below are column 1")
        << QList<int>{-3, 0} << QStringList{"1:\"a\"", "1:\"b\""};
}

void GradeReportTest::itemsShareALineOnlyLeftToRight()
{
    QFETCH(QList<int>, columns);
    QFETCH(QStringList, lines);

    runtime::PrintLines text;
    QString letter = QStringLiteral("a");
    for (const int column : columns) {
        text.print(column, letter);
        letter[0] = QChar(letter[0].unicode() + 1);
    }
    QCOMPARE(describe(text.lines()), lines);
}

void GradeReportTest::longItemsWrapBetweenWholeCharacters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pageColumns");
    QTest::addColumn<bool>("wideCharacters");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("plain text, cut at the margin")
        << 5 << "abcdefghij" << 10 << false << QStringList{"5:\"abcdef\"", "5:\"ghij\""};
    QTest::newRow("a surrogate pair at the cut")
        << 1 << QString::fromUtf8("abc😀defg") << 5 << false
        << QStringList{QString::fromUtf8("1:\"abc😀d\""), "1:\"efg\""};
    QTest::newRow("a letter and its combining accent at the cut")
        << 1
        << QString::fromUtf8("abcde\xcc\x81"
                             "fg")
        << 5 << false << QStringList{QString::fromUtf8("1:\"abcde\xcc\x81\""), "1:\"fg\""};
    QTest::newRow("an emoji sequence joined by zero-width joiners at the cut")
        << 1 << QString::fromUtf8("ab👩‍👩‍👧cd") << 3 << false
        << QStringList{QString::fromUtf8("1:\"ab👩‍👩‍👧\""), "1:\"cd\""};
    QTest::newRow("an emoji in a Hindi name at the cut")
        << 1 << QString::fromUtf8("अनिल😀😀") << 4 << false
        << QStringList{QString::fromUtf8("1:\"अनिल😀\""), QString::fromUtf8("1:\"😀\"")};
    QTest::newRow("a flag at the cut") << 1 << QString::fromUtf8("a🇫🇷b") << 2 << false
                                       << QStringList{QString::fromUtf8("1:\"a🇫🇷\""), "1:\"b\""};
    QTest::newRow("wide characters cut by their drawn width")
        << 1 << QString::fromUtf8("李小龍李") << 5 << true
        << QStringList{QString::fromUtf8("1:\"李小\""), QString::fromUtf8("1:\"龍李\"")};
    QTest::newRow("plain characters of a font where not each takes one cell")
        << 1 << "ab@cd" << 3 << true << QStringList{"1:\"ab\"", "1:\"@c\"", "1:\"d\""};
    QTest::newRow("a character wider than the row goes alone")
        << 1 << QString::fromUtf8("李a") << 1 << true
        << QStringList{QString::fromUtf8("1:\"李\""), "1:\"a\""};
    QTest::newRow("an item in the page's right half stays in its column")
        << 8 << "abcdef" << 10 << false << QStringList{"8:\"abc\"", "8:\"def\""};
    QTest::newRow("an item past the margin starts a row at the margin")
        << 12 << "ab" << 10 << false << QStringList{"1:\"x\"", "1:\"ab\""};
}

void GradeReportTest::longItemsWrapBetweenWholeCharacters()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, pageColumns);
    QFETCH(bool, wideCharacters);
    QFETCH(QStringList, rows);

    const runtime::PrintLine line{{1, QStringLiteral("x")}, {column, text}};
    const runtime::PrintLine alone{{column, text}};
    const runtime::LineLayout layout(pageColumns, wideCharacters
                                                      ? runtime::ClusterCells(testCells)
                                                      : runtime::ClusterCells(oneCellPerCharacter));
    // Alone on its line, or after an item of its own at the margin when it starts past it.
    QCOMPARE(describe(layout.rows(column > pageColumns ? line : alone)), rows);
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
    const QString pdf = printToPdf(drive);

    // Every page but the last holds as many lines as fit between the top and bottom margins,
    // one line's height apart, and not one more.
    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY(words.size() > 2);
    const double lineHeight = words[1].bottom - words[1].top;
    const QSizeF page = pdfPageSizes(pdf).value(0);
    const int linesPerPage = int((page.height() - 2 * margin) / lineHeight);
    QVERIFY2(linesPerPage > 10, qPrintable(QString::number(linesPerPage)));

    const QList<QStringList> pages = pdfPages(pdf);
    QCOMPARE(pages.size(), (302 + linesPerPage - 1) / linesPerPage);
    QStringList printed;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].size(), i + 1 < pages.size() ? linesPerPage : 302 % linesPerPage);
        printed += pages[i];
    }
    QCOMPARE(printed, expected);
    checkWithinTheMargins(pdf);
}

void GradeReportTest::nothingPrintsOutsideTheMargins_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("Latin, wider than the page") << QString("Name").repeated(30);
    QTest::newRow("Chinese, wider than the page") << QString::fromUtf8("李小龍").repeated(25);
    QTest::newRow("Arabic, wider than the page") << QString::fromUtf8("محمد علي ").repeated(12);
    QTest::newRow("Hebrew, wider than the page") << QString::fromUtf8("דוד כהן ").repeated(14);
    QTest::newRow("emoji, wider than the page") << QString::fromUtf8("Ab😀").repeated(40);
    QTest::newRow("decomposed accents, wider than the page") << QString::fromUtf8("Rene\xcc\x81"
                                                                                  "e ")
                                                                    .repeated(20);
}

// Each word of the name printed, left to right and top to bottom, is the name again.
void GradeReportTest::nothingPrintsOutsideTheMargins()
{
    QFETCH(QString, name);
    const TemporaryDriveA drive;
    records::appendGradeRecord(records::gradesFilePath, {name, "B"});
    const QString pdf = printToPdf(drive);
    checkWithinTheMargins(pdf);
    QVERIFY2(pdfLines(pdf).size() >= 5, qPrintable(pdfLines(pdf).join(u'\n')));
    checkOnlyTheGradeUnderGrade(pdf, QStringLiteral("B"));
}

// Nothing but `letter` stands under the heading's "Grade" (or reaches it), and the letter
// stands on the name's first line.
void GradeReportTest::checkOnlyTheGradeUnderGrade(const QString& pdf, const QString& letter)
{
    const QList<PdfWord> words = pdfWords(pdf);
    const auto grade = std::find_if(words.begin(), words.end(),
                                    [](const PdfWord& word) { return word.text == u"Grade"; });
    QVERIFY(grade != words.end());
    const PdfWord* printed = nullptr;
    const PdfWord* nameStart = nullptr;
    for (const PdfWord& word : words) {
        if (&word == &*grade || word.page != 0)
            continue;
        if (word.right > grade->left) {
            QVERIFY2(!printed && word.text == letter, qPrintable(word.text));
            printed = &word;
        } else if (word.top > grade->bottom && (!nameStart || word.top < nameStart->top)) {
            nameStart = &word;
        }
    }
    QVERIFY(printed && nameStart);
    QCOMPARE(qRound(printed->left * 10), qRound(grade->left * 10));
    QVERIFY2(printed->top < nameStart->bottom && nameStart->top < printed->bottom,
             qPrintable(QStringLiteral("name %1-%2, grade %3-%4")
                            .arg(nameStart->top)
                            .arg(nameStart->bottom)
                            .arg(printed->top)
                            .arg(printed->bottom)));
}

void GradeReportTest::checkWithinTheMargins(const QString& pdf)
{
    const QList<QSizeF> pages = pdfPageSizes(pdf);
    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY(!words.isEmpty());
    // pdftotext's boxes are a glyph's advance by the font's height: a hair of rounding only.
    constexpr double slack = 0.05;
    for (const PdfWord& word : words) {
        const QSizeF page = pages.value(word.page);
        QVERIFY2(word.left >= margin - slack && word.right <= page.width() - margin + slack &&
                     word.top >= margin - slack && word.bottom <= page.height() - margin + slack,
                 qPrintable(QStringLiteral("\"%1\" on page %2 at %3 to %4 pt across, %5 to %6 "
                                           "pt down; margins %7 pt on a page of %8 x %9 pt")
                                .arg(word.text)
                                .arg(word.page + 1)
                                .arg(word.left)
                                .arg(word.right)
                                .arg(word.top)
                                .arg(word.bottom)
                                .arg(margin)
                                .arg(page.width())
                                .arg(page.height())));
    }
}

void GradeReportTest::nameWiderThanItsColumnIsNotCut()
{
    const TemporaryDriveA drive;
    const QString name = QString("Name").repeated(30); // 120 characters, wider than the page
    records::appendGradeRecord(records::gradesFilePath, {name, "B"});

    const QStringList lines = pdfLines(printToPdf(drive));
    QVERIFY2(lines.size() >= 5, qPrintable(lines.join(u'\n')));
    QString printedName;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QVERIFY2(lines[i].startsWith(u"    ") && !lines[i].startsWith(u"     "),
                 qPrintable(lines[i]));
        printedName += lines[i].mid(4, 14);
    }
    QCOMPARE(printedName, name);
    QCOMPARE(lines[2].mid(18), QStringLiteral(" B"));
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

void GradeReportTest::namesInOtherScriptsPrintInTheirLetters_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Hindi") << QString::fromUtf8("अनिल कुमार");
    QTest::newRow("Bengali") << QString::fromUtf8("সুমন রায়");
    QTest::newRow("Thai") << QString::fromUtf8("สมชาย");
    QTest::newRow("Amharic") << QString::fromUtf8("አበበ");
}

// Drawn in its own letters, as text, with its grade beside it, on a machine with the program's
// packages: where no font has a script, the name prints as a solid black bar, wider than the
// name, and its grade goes to the next line.
void GradeReportTest::namesInOtherScriptsPrintInTheirLetters()
{
    QFETCH(QString, name);
    const TemporaryDriveA drive;
    records::appendGradeRecord(records::gradesFilePath, {name, "B"});

    const PdfWord* grade = nullptr;
    const PdfWord* letter = nullptr;
    const PdfWord* named = nullptr; // the word holding the name's first letter
    const QList<PdfWord> words = pdfWords(printToPdf(drive));
    for (const PdfWord& word : words) {
        if (word.text == u"Grade")
            grade = &word;
        else if (word.text == u"B")
            letter = &word;
        else if (word.text.contains(name.front()))
            named = &word;
    }
    QVERIFY2(grade && letter && named, qPrintable(QStringLiteral("%1 words").arg(words.size())));
    // The letter under the heading's "Grade", on the name's row.
    QCOMPARE(qRound(letter->left * 10), qRound(grade->left * 10));
    QVERIFY2(letter->top < named->bottom && named->top < letter->bottom,
             qPrintable(QStringLiteral("name %1-%2, grade %3-%4")
                            .arg(named->top)
                            .arg(named->bottom)
                            .arg(letter->top)
                            .arg(letter->bottom)));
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

void GradeReportTest::namePrintsWithinItsColumn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("spaces before a fake grade")
        << "Hal" + QString(12, u' ') + "A" << QStringList{row("Hal", "E"), "     A"};
    QTest::newRow("tabs before a fake grade") << "Hal\t\tA" << QStringList{row("Hal  A", "E")};
    QTest::newRow("a long name") << "Bartholomew Fitzgerald"
                                 << QStringList{row("Bartholomew Fi", "E"), "    tzgerald"};
    QTest::newRow("line separator")
        << QString::fromUtf8("Ivy\u2028Smith") << QStringList{row("Ivy Smith", "E")};
    QTest::newRow("paragraph separator, next line, vertical tab, form feed")
        << QString::fromUtf8("Ivy\u2029Jo\u0085Al\x0b"
                             "Bo\x0c"
                             "Cy")
        << QStringList{row("Ivy Jo Al Bo C", "E"), "    y"};
    QTest::newRow("right-to-left override")
        << QString::fromUtf8("\u202EEvE yllaM") << QStringList{row(" EvE yllaM", "E")};
    QTest::newRow("right-to-left isolate")
        << QString::fromUtf8("\u2067EvE yllaM\u2069") << QStringList{row(" EvE yllaM", "E")};
    QTest::newRow("characters no font has")
        << QString::fromUtf8("Ann\uE000\U000F0000")
        << QStringList{row(QString::fromUtf8("Ann\uFFFD\uFFFD"), "E")};
}

// Read back from the page: the name in its column, every character of it there or a blank, in
// the order it was stored, and nothing but the record's own grade under "Grade", on the name's
// first line.
void GradeReportTest::namePrintsWithinItsColumn()
{
    QFETCH(QString, name);
    QFETCH(QStringList, lines);
    const TemporaryDriveA drive;
    records::appendGradeRecord(records::gradesFilePath, {name, "E"});
    const QString pdf = printToPdf(drive);
    QCOMPARE(pdfLines(pdf), QStringList({heading, QString()}) + lines);

    checkOnlyTheGradeUnderGrade(pdf, QStringLiteral("E"));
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

// The document stops growing part-way (here at the file-size limit, as on a full disk): the
// report says so rather than hand on a cut-off document as printed.
void GradeReportTest::documentThatCannotBeWrittenWholeIsReported()
{
    const TemporaryDriveA drive;
    QByteArray bytes;
    for (int i = 0; i < 2000; ++i)
        bytes += records::encodeRecord({QStringLiteral("Student %1").arg(i), QStringLiteral("B")});
    drive.writeGradesBytes(bytes);

    runtime::failWritesPastTheFileSizeLimit(); // a write past the limit fails instead of ending us
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    QString message;
    try {
        printToPdf(drive);
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    QVERIFY2(message.startsWith(u"Cannot save the grade report as ") &&
                 message.contains(u"the file has grown too large"),
             qPrintable(message));
}

QTEST_MAIN(GradeReportTest)
#include "GradeReportTest.moc"
