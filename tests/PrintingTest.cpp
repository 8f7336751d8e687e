// The grade report on the real default printer: CUPS with a PDF printer as the default,
// keeping submitted documents (tools/start-printer.sh sets this up). Reads back exactly what the
// program sent, and checks that printer problems are reported with nothing left in the queue.

#include "runtime/forms/StartUp.h"
#include "runtime/forms/WindowRegistry.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmMain.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cups/cups.h>

namespace {

QByteArray defaultPrinter()
{
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    const cups_dest_t* destination = cupsGetDest(nullptr, nullptr, count, destinations);
    const QByteArray name = destination ? QByteArray(destination->name) : QByteArray();
    cupsFreeDests(count, destinations);
    return name;
}

// Every job the print service knows of, finished or not, by number and state.
QMap<int, ipp_jstate_t> allJobs()
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QMap<int, ipp_jstate_t> states;
    for (int i = 0; i < count; ++i)
        states.insert(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    return states;
}

QList<int> jobsAfter(int lastJob)
{
    QList<int> newer;
    for (const int job : allJobs().keys()) {
        if (job > lastJob)
            newer.append(job);
    }
    return newer;
}

int lastJob()
{
    const QMap<int, ipp_jstate_t> jobs = allJobs();
    return jobs.isEmpty() ? 0 : jobs.lastKey();
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

const char* const printer = "VantellePDF";

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportReachesTheDefaultPrinter();
    void printingTwiceGivesTwoIdenticalJobs();
    void missingGradesFileIsReportedAndNothingPrinted();
    void noDefaultPrinterIsReported();
    void stoppedPrintServiceIsReported();
    void refusedJobIsReportedWithItsReason();

private:
    void clickReport()
    {
        QTest::mouseClick(m_menu->control<QPushButton>("cmdReport"), Qt::LeftButton);
    }
    QStringList printedLines(int job);
    void checkNothingQueuedAndMenuStays(int before);

    frmMain* m_menu = nullptr;
    std::unique_ptr<TemporaryDriveA> m_drive;
};

void PrintingTest::initTestCase()
{
    runtime::configureApplication();
    if (defaultPrinter() != printer)
        QSKIP(
            "The PDF printer is not the default printer here; run tools/start-printer.sh as root.");
}

void PrintingTest::init()
{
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
    cupsSetServer(nullptr);
    run(QStringLiteral(START_PRINTER_SCRIPT), {});
}

QStringList PrintingTest::printedLines(int job)
{
    QDeadlineTimer deadline(60000);
    while (allJobs().value(job) != IPP_JSTATE_COMPLETED && !deadline.hasExpired())
        QTest::qWait(100);
    if (allJobs().value(job) != IPP_JSTATE_COMPLETED)
        return {QStringLiteral("(job %1 did not complete)").arg(job)};
    return pdfLines(QStringLiteral("/var/spool/cups/d%1-001").arg(job, 5, 10, QChar(u'0')));
}

void PrintingTest::checkNothingQueuedAndMenuStays(int before)
{
    QCOMPARE(jobsAfter(before), QList<int>());
    QVERIFY(runtime::isLoaded<frmMain>());
    QVERIFY(m_menu->isVisible());
}

void PrintingTest::reportReachesTheDefaultPrinter()
{
    const ErrorRecorder errors;
    const int before = lastJob();
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = jobsAfter(before);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(printedLines(jobs.first()),
             (QStringList{"    Student        Grade", "", "    Doe, Pat       A",
                          QString::fromUtf8("    Zoë Ñúñez      C"), "    Kim            E"}));
    QVERIFY(m_menu->isVisible());
}

void PrintingTest::printingTwiceGivesTwoIdenticalJobs()
{
    const ErrorRecorder errors;
    const int before = lastJob();
    clickReport();
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = jobsAfter(before);
    QCOMPARE(jobs.size(), 2);
    const QStringList first = printedLines(jobs[0]);
    QCOMPARE(first.size(), 5);
    QCOMPARE(printedLines(jobs[1]), first);
}

void PrintingTest::missingGradesFileIsReportedAndNothingPrinted()
{
    QFile::remove(m_drive->gradesFile());
    const ErrorRecorder errors;
    const int before = lastJob();
    clickReport();

    QCOMPARE(
        errors.messages(),
        QStringList{
            QStringLiteral("Cannot read %1: the file does not exist.").arg(m_drive->gradesFile())});
    checkNothingQueuedAndMenuStays(before);
}

void PrintingTest::noDefaultPrinterIsReported()
{
    QVERIFY(run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QString::fromLatin1(printer)}));
    const ErrorRecorder errors;
    const int before = lastJob();
    clickReport();

    QCOMPARE(
        errors.messages(),
        QStringList{QStringLiteral("Cannot print the grade report: there is no default printer.")});
    checkNothingQueuedAndMenuStays(before);
}

void PrintingTest::stoppedPrintServiceIsReported()
{
    const int before = lastJob();
    cupsSetServer("/nonexistent/cups.sock");
    const ErrorRecorder errors;
    clickReport();
    cupsSetServer(nullptr);

    QCOMPARE(errors.messages(), QStringList{QStringLiteral(
                                    "Cannot print the grade report: there is no default printer, "
                                    "because the print service is not running.")});
    checkNothingQueuedAndMenuStays(before);
}

void PrintingTest::refusedJobIsReportedWithItsReason()
{
    QVERIFY(run(QStringLiteral("cupsreject"), {QStringLiteral("-r"), QStringLiteral("out of paper"),
                                               QString::fromLatin1(printer)}));
    const ErrorRecorder errors;
    const int before = lastJob();
    clickReport();

    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(
        errors.messages().first(),
        QStringLiteral("Cannot print the grade report: the printer VantellePDF refused the job: "
                       "Destination \"VantellePDF\" is not accepting jobs."));
    checkNothingQueuedAndMenuStays(before);
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
