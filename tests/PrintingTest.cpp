// The grade report on the default printer, through CUPS: a private print service of the test's
// own (tests/support/PrivatePrintService) whose default printer keeps every document it is
// sent. Reads back exactly what the program sent, on the paper the printer takes, and checks
// that printer problems, made on that private service, are reported with nothing queued.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivatePrintService.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmMain.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The page size of a PDF's first page in points, rounded, as "width x height".
QString pageSizeOf(const QString& pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return QStringLiteral("(pdfinfo could not read %1)").arg(pdf);
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(pdfinfo.readAll()));
    if (!match.hasMatch())
        return QStringLiteral("(no page size in %1)").arg(pdf);
    return QStringLiteral("%1 x %2")
        .arg(qRound(match.captured(1).toDouble()))
        .arg(qRound(match.captured(2).toDouble()));
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportReachesTheDefaultPrinter();
    void printingTwiceGivesTwoIdenticalJobs();
    void pageSizeIsThePrintersDefaultPaper_data();
    void pageSizeIsThePrintersDefaultPaper();
    void missingGradesFileIsReportedAndNothingPrinted();
    void noDefaultPrinterIsReported_data();
    void noDefaultPrinterIsReported();
    void stoppedPrintServiceIsReported();
    void refusedJobIsReportedWithItsReason();

private:
    void clickReport()
    {
        QTest::mouseClick(m_menu->control<QPushButton>("cmdReport"), Qt::LeftButton);
    }
    QStringList printedLines(int job) const;
    void checkNothingQueuedAndMenuStays(const QList<int>& before) const;

    frmMain* m_menu = nullptr;
    std::unique_ptr<TemporaryDriveA> m_drive;
    std::unique_ptr<PrivatePrintService> m_printService;
};

void PrintingTest::initTestCase()
{
    startup::configureApplication();
}

void PrintingTest::init()
{
    m_printService = std::make_unique<PrivatePrintService>();
    QVERIFY2(m_printService->isRunning(), qPrintable(m_printService->errorString()));
    m_drive = std::make_unique<TemporaryDriveA>();
    m_drive->writeGradesBytes("\"Doe, Pat\",\"A\"\r\n\"Zo\xc3\xab \xc3\x91\xc3\xba\xc3\xb1"
                              "ez\",\"C\"\r\n"
                              "\"Kim\",\"E\"\r\n");
    runtime::show<frmMain>();
    m_menu = &runtime::instance<frmMain>();
}

void PrintingTest::cleanup()
{
    unloadAndDestroyAllWindows();
    m_drive.reset();
    m_printService.reset();
}

QStringList PrintingTest::printedLines(int job) const
{
    if (!m_printService->waitUntilPrinted(job))
        return {QStringLiteral("(job %1 did not print)").arg(job)};
    return pdfLines(m_printService->documentOf(job));
}

void PrintingTest::checkNothingQueuedAndMenuStays(const QList<int>& before) const
{
    QCOMPARE(m_printService->jobs(), before);
    QVERIFY(runtime::isLoaded<frmMain>());
    QVERIFY(m_menu->isVisible());
}

void PrintingTest::reportReachesTheDefaultPrinter()
{
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(printedLines(jobs.first()),
             (QStringList{"    Student        Grade", "", "    Doe, Pat       A",
                          QString::fromUtf8("    Zoë Ñúñez      C"), "    Kim            E"}));
    QVERIFY(m_menu->isVisible());
}

void PrintingTest::printingTwiceGivesTwoIdenticalJobs()
{
    const ErrorRecorder errors;
    clickReport();
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 2);
    const QStringList first = printedLines(jobs[0]);
    QCOMPARE(first.size(), 5);
    QCOMPARE(printedLines(jobs[1]), first);
}

void PrintingTest::pageSizeIsThePrintersDefaultPaper_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("points");

    QTest::newRow("A4") << "A4"
                        << "595 x 842";
    QTest::newRow("US Letter") << "Letter"
                               << "612 x 792";
}

void PrintingTest::pageSizeIsThePrintersDefaultPaper()
{
    QFETCH(QString, paper);
    QFETCH(QString, points);

    QCOMPARE(
        m_printService->administer(QStringLiteral("lpadmin"),
                                   {QStringLiteral("-p"), PrivatePrintService::printerName(),
                                    QStringLiteral("-o"), QStringLiteral("PageSize=") + paper}),
        QString());
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(m_printService->waitUntilPrinted(jobs.first()));
    QCOMPARE(pageSizeOf(m_printService->documentOf(jobs.first())), points);
}

void PrintingTest::missingGradesFileIsReportedAndNothingPrinted()
{
    QFile::remove(m_drive->gradesFile());
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(
        errors.messages(),
        QStringList{
            QStringLiteral("Cannot read %1: the file does not exist.").arg(m_drive->gradesFile())});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::noDefaultPrinterIsReported_data()
{
    QTest::addColumn<bool>("anotherPrinterStays");
    QTest::newRow("the only printer removed") << false;
    QTest::newRow("another printer, but none is the default") << true;
}

void PrintingTest::noDefaultPrinterIsReported()
{
    QFETCH(bool, anotherPrinterStays);

    if (anotherPrinterStays)
        QCOMPARE(m_printService->addPrinter(QStringLiteral("Other")), QString());
    QCOMPARE(m_printService->administer(QStringLiteral("lpadmin"),
                                        {QStringLiteral("-x"), PrivatePrintService::printerName()}),
             QString());
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList{QStringLiteral(
                                    "Cannot print the grade report: there is no default printer. "
                                    "Choose one in the desktop's printer settings, or install a "
                                    "printer that makes PDF files (the Debian package "
                                    "printer-driver-cups-pdf).")});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::stoppedPrintServiceIsReported()
{
    m_printService->pointAtAStoppedService();
    const ErrorRecorder errors;
    clickReport();
    m_printService->pointAtThisService();

    QCOMPARE(errors.messages(), QStringList{QStringLiteral(
                                    "Cannot print the grade report: there is no default printer, "
                                    "because the print service is not running.")});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::refusedJobIsReportedWithItsReason()
{
    QCOMPARE(m_printService->administer(QStringLiteral("cupsreject"),
                                        {QStringLiteral("-r"), QStringLiteral("out of paper"),
                                         PrivatePrintService::printerName()}),
             QString());
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(),
             QStringList{QStringLiteral(
                 "Cannot print the grade report: the printer VantelleTest refused the job: "
                 "Destination \"VantelleTest\" is not accepting jobs.")});
    checkNothingQueuedAndMenuStays({});
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
