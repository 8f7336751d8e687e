// The grade report from the command line, run as a script would run it, with no display: saved
// as a PDF file or sent to a private print service's default printer. Success is silent with
// status 0; every failure is one line on standard error with status 1, and leaves no file, nor
// changes the one already there.

#include "records/RecordFormat.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/MessageTable.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivatePrintService.h"
#include "tests/support/TemporaryDriveA.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <unistd.h>

namespace {

// Runs the program's command-line report as a child process with no display, and checks each
// outcome as a Run: the exit code and what came out on standard output and standard error.
// runProgram builds the child's environment and, when asked, drops to the other user inside the
// child before it starts. reportIsPrintedOrSaved prints once through the private print service,
// then saves a PDF and compares the two documents. The data-driven failure test sets up one
// situation per row and runs the program. It then restores the service and the folder's
// permissions before checking the message, the status, the untouched former report and the empty
// job list.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program with no display, plus `environment`; as the other user when `unprivileged` and
// the test runs as root.
Run runProgram(const QStringList& arguments, const QStringList& environment, bool unprivileged)
{
    // Starts from this process's environment and removes the display variables, so the child runs
    // as a script would, with nothing to connect to.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        env.remove(QString::fromLatin1(name));
    // Each setting is split at its first '=' only, so "ASAN_OPTIONS=a=1:b" gives the name
    // ASAN_OPTIONS and the value "a=1:b". A name that is already set is replaced.
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(env);
    if (unprivileged && anotherUser::isAvailable()) {
        // Runs in the child before the program starts. Groups go first, then the group id, then
        // the user id, because once root gives up its user id it can no longer change groups. If
        // any step fails, the child exits with status 99 instead of running as root.
        process.setChildProcessModifier([] {
            const gid_t group = anotherUser::id();
            if (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                ::setresuid(anotherUser::id(), anotherUser::id(), anotherUser::id()) != 0)
                ::_exit(99);
        });
    }
    process.start(QStringLiteral(VANTELLE_PROGRAM), arguments);
    // A timeout or a crash returns the default Run, whose exit code of -1 fails every later check
    // of the code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are listed too, so a dot-file left in the making would still show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class PrintCommandTest : public QObject {
    Q_OBJECT

private slots:
    void reportIsPrintedOrSaved();
    void failureIsOneLineAndChangesNothing_data();
    void failureIsOneLineAndChangesNothing();
};

// The PDF saved from the command line is the document the printer gets from --print.
void PrintCommandTest::reportIsPrintedOrSaved()
{
    const PrivatePrintService printService;
    QVERIFY2(printService.isRunning(), qPrintable(printService.errorString()));
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Doe, Pat\",\"A\"\r\n\"Kim\",\"E\"\r\n");
    const QTemporaryDir output;

    const Run printed = runProgram({QStringLiteral("--print")}, {}, false);
    QCOMPARE(printed.err, QString());
    QCOMPARE(printed.out, QString());
    QCOMPARE(printed.exitCode, 0);
    // A single --print run queues exactly one job.
    const QList<int> jobs = printService.jobs();
    QCOMPARE(jobs.size(), 1);
    // Waits for the job, so that the printer's document is complete before it is compared with the
    // saved PDF below.
    QVERIFY(printService.waitUntilPrinted(jobs.first()));

    const QString pdf = output.filePath(QStringLiteral("report.pdf"));
    const Run saved = runProgram({QStringLiteral("--print-to-pdf"), pdf}, {}, false);
    QCOMPARE(saved.err, QString());
    QCOMPARE(saved.out, QString());
    QCOMPARE(saved.exitCode, 0);
    // The folder holds the report alone, with no temporary file beside it.
    QCOMPARE(entriesOf(output.path()), QStringList{QStringLiteral("report.pdf")});
    QCOMPARE(pdfLines(pdf), (QStringList{"    Student        Grade", "", "    Doe, Pat       A",
                                         "    Kim            E"}));
    QCOMPARE(pdfLines(pdf), pdfLines(printService.documentOf(jobs.first())));
    // Saving as a PDF added no print job.
    QCOMPARE(printService.jobs(), jobs);
}

void PrintCommandTest::failureIsOneLineAndChangesNothing_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // OUT is a placeholder for the output folder. It is replaced in the arguments and in the
    // expected message once the folder exists.
    const QStringList toPdf{QStringLiteral("--print-to-pdf"), QStringLiteral("OUT/report.pdf")};
    // The program's message on one line, as the command line gives it.
    const auto said = [](const QString& message) {
        // Lowers the first letter, prefixes the program name and ends the line, so "Cannot print."
        // becomes "vantelle: cannot print.\n".
        return QStringLiteral("vantelle: ") + message.front().toLower() + message.mid(1) + u'\n';
    };
    QTest::newRow("no default printer") << "no printer" << QStringList{"--print"}
                                        << said(messageText("report with no default printer"));
    QTest::newRow("no CUPS library")
        << "no CUPS library" << QStringList{"--print"}
        << said(messageText("report without the print system's library"));
    QTest::newRow("print service stopped")
        << "stopped service" << QStringList{"--print"}
        << said(messageText("report with the print service not running"));
    // This row saves rather than prints, so the last sentence of the expected message is swapped
    // for one about the file that was left as it was.
    QTest::newRow("no grades file")
        << "no grades file" << toPdf
        << said(messageText("report of a grades file that does not exist")
                    .arg("DRIVE/grades.dat")
                    .replace("Nothing was printed.",
                             "Nothing was saved; a file of that name was left as it was."));
    // An empty situation means no setup; the output folder itself is given as the file name.
    QTest::newRow("a name that is a folder")
        << "" << QStringList{"--print-to-pdf", "OUT"}
        << said(messageText("report saved onto a name that is a folder").arg("OUT"));
    QTest::newRow("a folder that does not exist")
        << "" << QStringList{"--print-to-pdf", "OUT/missing/report.pdf"}
        << said(messageText("report saved into a folder that does not exist")
                    .arg("OUT/missing/report.pdf", "OUT/missing"));
    QTest::newRow("a folder the user cannot write")
        << "read-only folder" << toPdf
        << said(messageText("report saved into a folder the user cannot write")
                    .arg("OUT/report.pdf"));
    QTest::newRow("a disk that fills up part-way")
        << "full disk" << toPdf
        << said(messageText("report saved onto a disk that fills up").arg("OUT/report.pdf"));
}

void PrintCommandTest::failureIsOneLineAndChangesNothing()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const PrivatePrintService printService;
    QVERIFY2(printService.isRunning(), qPrintable(printService.errorString()));
    const TemporaryDriveA drive;
    QByteArray grades;
    // The names run from "Student 0" to "Student 1999", all with grade B, encoded one after
    // another.
    for (int i = 0; i < 2000; ++i)
        grades += records::encodeRecord({QStringLiteral("Student %1").arg(i), "B"});
    drive.writeGradesBytes(grades);
    const QTemporaryDir output;
    const QTemporaryDir temporary;
    // A report of the week before, which a failed save must leave as it is.
    {
        // The inner scope closes the file, so its bytes are on disk before the program runs.
        QFile former(output.filePath(QStringLiteral("report.pdf")));
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("last week");
    }
    QStringList environment{QStringLiteral("TMPDIR=") + temporary.path()};
    bool unprivileged = false;
    if (situation == u"no printer") {
        // lpadmin -x deletes the default printer; an empty string means the command reported no
        // error.
        QCOMPARE(
            printService.administer(QStringLiteral("lpadmin"),
                                    {QStringLiteral("-x"), PrivatePrintService::printerName()}),
            QString());
    } else if (situation == u"stopped service") {
        printService.pointAtAStoppedService();
    } else if (situation == u"no grades file") {
        QVERIFY(QFile::remove(drive.gradesFile()));
    } else if (situation == u"read-only folder") {
        // Root ignores folder permissions, so the program runs as the other user. That user is
        // first given the drive, the grades file and both folders so it can read them. With no
        // such user, the program runs as the test's own user.
        unprivileged = true;
        if (anotherUser::isAvailable()) {
            for (const QString& path :
                 {drive.folder(), drive.gradesFile(), output.path(), temporary.path()})
                anotherUser::give(path);
        }
        // Reading and searching stay allowed, but no file can be created in the folder.
        QVERIFY(QFile::setPermissions(output.path(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (situation == u"full disk") {
        environment << QStringLiteral("LD_PRELOAD=" FULL_DISK_LIBRARY)
                    << QStringLiteral("VANTELLE_DISK_ROOM=3000");
    } else if (situation == u"no CUPS library") {
        environment << QStringLiteral("LD_PRELOAD=" WITHOUT_CUPS_LIBRARY);
    }
    // Under AddressSanitizer a preloaded library comes before its runtime, which it would
    // otherwise refuse; each of these libraries only stands in for a call or two of the system.
    if (environment.filter(QStringLiteral("LD_PRELOAD=")).size() > 0) {
        // Any existing ASAN_OPTIONS are kept ahead of the new option, joined with ':'.
        environment << QStringLiteral("ASAN_OPTIONS=%1:verify_asan_link_order=0")
                           .arg(qEnvironmentVariable("ASAN_OPTIONS"));
    }
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("OUT"), output.path());

    const Run run = runProgram(arguments, environment, unprivileged);
    // Both restorations come before the checks, because a failed check returns at once. A folder
    // left unwritable would keep QTemporaryDir from removing its contents.
    printService.pointAtThisService();
    QVERIFY(QFile::setPermissions(output.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // The placeholders are swapped for the real paths only now, matching what the program printed.
    QCOMPARE(run.err, QString(message)
                          .replace(QStringLiteral("OUT"), output.path())
                          .replace(QStringLiteral("DRIVE"), drive.folder()));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 1);
    // Only the former report remains, so a failed save left no partial file or temporary file in
    // the folder.
    QCOMPARE(entriesOf(output.path()), QStringList{QStringLiteral("report.pdf")});
    QFile former(output.filePath(QStringLiteral("report.pdf")));
    QVERIFY(former.open(QIODevice::ReadOnly));
    QCOMPARE(former.readAll(), QByteArray("last week"));
    // No row queued a print job, including the --print rows that failed.
    QCOMPARE(printService.jobs(), QList<int>());
}

QTEST_MAIN(PrintCommandTest)
#include "PrintCommandTest.moc"
