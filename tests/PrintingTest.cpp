// The grade report on the default printer, through CUPS: a private print service of the test's
// own (tests/support/PrivatePrintService) whose default printer keeps every document it is
// sent. Reads back exactly what the program sent, on the paper the printer takes, and checks
// that printer problems, made on that private service, are reported with nothing queued.
// Without a printer the report is offered as a PDF file, saved through Qt's own file dialog,
// driven here as a user would: the file is the document the printer gets.

#include "records/GradesFile.h"
#include "records/RecordFormat.h"
#include "report/GradeReport.h"
#include "runtime/RuntimeError.h"
#include "runtime/forms/WindowRegistry.h"
#include "runtime/printing/Printer.h"
#include "startup/StartUp.h"
#include "tests/support/MessageTable.h"
#include "tests/support/PdfText.h"
#include "tests/support/PrivatePrintService.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmMain.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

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

// The number of pages of a PDF, from pdfinfo.
int pageCountOf(const QString& pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    if (!pdfinfo.waitForFinished(60000) || pdfinfo.exitCode() != 0)
        return -1;
    static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
    return pages.match(QString::fromUtf8(pdfinfo.readAll())).captured(1).toInt();
}

QByteArray manyRecords(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += records::encodeRecord(
            {QStringLiteral("Student %1").arg(i), QString(QChar(u'A' + i % 5))});
    return bytes;
}

// The files this process holds open in `folder`, each with its name as the system shows it
// (an unnamed or removed file says "(deleted)") and its permissions.
QStringList openFilesIn(const QString& folder)
{
    QStringList found;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString path = descriptors.filePath(entry);
        const QString target = QFileInfo(path).symLinkTarget();
        if (!target.startsWith(folder + u'/'))
            continue;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        found.append(QStringLiteral("%1 %2")
                         .arg(target.mid(folder.size() + 1))
                         .arg(status.st_mode & 0777, 3, 8, QChar(u'0')));
    }
    return found;
}

// Sees the progress window of a long report come, and runs `whenShown` at the report's next
// turn of the event loop after it shows. Counts what the progress window draws meanwhile.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(std::function<void(QProgressDialog*)> whenShown = {})
        : m_whenShown(std::move(whenShown))
    {
        qApp->installEventFilter(this);
    }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    QProgressDialog* window() const { return m_window; }
    bool wasShown() const { return m_wasShown; }
    int paintsOfTheWindow() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QProgressDialog*>(watched);
        if (window && event->type() == QEvent::Show && !m_wasShown) {
            m_wasShown = true;
            m_window = window;
            if (m_whenShown)
                QTimer::singleShot(0, this, [this] { m_whenShown(m_window); });
        }
        if (window && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    std::function<void(QProgressDialog*)> m_whenShown;
    QPointer<QProgressDialog> m_window;
    bool m_wasShown = false;
    int m_paints = 0;
};

// Runs `answer` on Qt's own file dialog once it opens (as the modal window a handler waits on),
// for as long as the returned watch is kept: a dialog that never opens leaves nothing behind to
// answer the next test's dialog.
[[nodiscard]] std::unique_ptr<QTimer> whenFileDialogOpens(std::function<void(QFileDialog*)> answer)
{
    auto watch = std::make_unique<QTimer>();
    QTimer* poll = watch.get();
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        answer(dialog);
    });
    poll->start();
    return watch;
}

// Offscreen, no window manager activates the dialog as a desktop does: done here, and waited
// for until the keys go to `focus`.
void activate(QFileDialog* dialog, QWidget* focus)
{
    dialog->activateWindow();
    // The caller compares where the focus went, and says so when it is not there.
    (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == focus; }, 5000);
}

// What the file dialog showed when it opened.
struct DialogSeen {
    QString title;
    QString folder;
    QString name;
    QString selected;
    QString focus;
};

QString suggestedPdfName()
{
    return QStringLiteral("Grade report %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate));
}

// The words of a PDF with their places, one per line, to compare two documents.
QStringList placedWords(const QString& pdf)
{
    QStringList placed;
    for (const PdfWord& word : pdfWords(pdf)) {
        placed.append(QStringLiteral("%1 %2,%3-%4,%5 %6")
                          .arg(word.page)
                          .arg(word.left, 0, 'f', 1)
                          .arg(word.top, 0, 'f', 1)
                          .arg(word.right, 0, 'f', 1)
                          .arg(word.bottom, 0, 'f', 1)
                          .arg(word.text));
    }
    return placed;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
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
    void refusedJobIsReportedWithItsReason_data();
    void refusedJobIsReportedWithItsReason();
    void everyScriptKeepsTheColumns_data();
    void everyScriptKeepsTheColumns();
    void shortReportShowsNothingExtra();
    void longReportShowsItsProgressAndTakesNoClicks();
    void cancelledReportSendsNothing_data();
    void cancelledReportSendsNothing();
    void documentPastTheSizeLimitIsRefused_data();
    void documentPastTheSizeLimitIsRefused();
    void pdfOfferedWithoutPrinterIsSavedThroughTheDialog_data();
    void pdfOfferedWithoutPrinterIsSavedThroughTheDialog();
    void declinedOrCancelledSaveLeavesNoFile_data();
    void declinedOrCancelledSaveLeavesNoFile();
    void failedSaveLeavesTheFormerFileAsItWas();

private:
    void removePrinter() const
    {
        QCOMPARE(
            m_printService->administer(QStringLiteral("lpadmin"),
                                       {QStringLiteral("-x"), PrivatePrintService::printerName()}),
            QString());
    }
    void clickReport()
    {
        QTest::mouseClick(m_menu->control<QPushButton>("cmdReport"), Qt::LeftButton);
    }
    QStringList printedLines(int job) const;
    void checkNothingQueuedAndMenuStays(const QList<int>& before) const;

    frmMain* m_menu = nullptr;
    std::unique_ptr<TemporaryDriveA> m_drive;
    std::unique_ptr<PrivatePrintService> m_printService;
    // The temporary folder of every test, where the document in the making must never be seen.
    std::unique_ptr<QTemporaryDir> m_temporaryFolder;
    std::unique_ptr<ScopedEnvironment> m_temporaryFolderVariable;
    // A home folder of the test's own, where the save dialog opens.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScopedEnvironment> m_homeVariables;
};

void PrintingTest::initTestCase()
{
    startup::configureApplication();
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void PrintingTest::init()
{
    m_printService = std::make_unique<PrivatePrintService>();
    QVERIFY2(m_printService->isRunning(), qPrintable(m_printService->errorString()));
    m_drive = std::make_unique<TemporaryDriveA>();
    m_drive->writeGradesBytes("\"Doe, Pat\",\"A\"\r\n\"Zo\xc3\xab \xc3\x91\xc3\xba\xc3\xb1"
                              "ez\",\"C\"\r\n"
                              "\"Kim\",\"E\"\r\n");
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_temporaryFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temporaryFolder->isValid());
    m_temporaryFolderVariable =
        std::make_unique<ScopedEnvironment>("TMPDIR", m_temporaryFolder->path());
    m_homeVariables = std::make_unique<ScopedEnvironment>("HOME", m_home->path());
    m_homeVariables->set("XDG_CONFIG_HOME", m_home->filePath(QStringLiteral(".config")));
    runtime::show<frmMain>();
    m_menu = &runtime::instance<frmMain>();
}

void PrintingTest::cleanup()
{
    unloadAndDestroyAllWindows();
    m_drive.reset();
    m_printService.reset();
    m_homeVariables.reset();
    m_home.reset();
    // TMPDIR is put back first, so that a failed check below leaves the next test its own.
    m_temporaryFolderVariable.reset();
    const std::unique_ptr<QTemporaryDir> folder = std::move(m_temporaryFolder);
    // Whatever the test did, the document in the making has gone with its printer object.
    if (folder) {
        QCOMPARE(openFilesIn(folder->path()), QStringList());
        QCOMPARE(
            QDir(folder->path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList());
    }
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
    QVERIFY(windowExists<frmMain>());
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
            messageText("report of a grades file that does not exist").arg(m_drive->gradesFile())});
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
    removePrinter();
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList{messageText("report with no default printer")});
    QCOMPARE(errors.offers(), QStringList{QStringLiteral("Save as PDF…")});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::stoppedPrintServiceIsReported()
{
    m_printService->pointAtAStoppedService();
    const ErrorRecorder errors;
    clickReport();
    m_printService->pointAtThisService();

    QCOMPARE(errors.messages(),
             QStringList{messageText("report with the print service not running")});
    QCOMPARE(errors.offers(), QStringList{QStringLiteral("Save as PDF…")});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::refusedJobIsReportedWithItsReason_data()
{
    QTest::addColumn<QString>("reason");
    QTest::newRow("out of paper") << "out of paper";
    QTest::newRow("a sentence of the administrator's") << "Toner low; use the printer in room 12.";
}

// The message holds the reason the printer's administrator gave, in their words.
void PrintingTest::refusedJobIsReportedWithItsReason()
{
    QFETCH(QString, reason);

    QCOMPARE(m_printService->administer(
                 QStringLiteral("cupsreject"),
                 {QStringLiteral("-r"), reason, PrivatePrintService::printerName()}),
             QString());
    const ErrorRecorder errors;
    clickReport();

    if (reason.endsWith(u'.'))
        reason.chop(1);
    QCOMPARE(errors.messages(), QStringList{messageText("printer refuses jobs").arg(reason)});
    checkNothingQueuedAndMenuStays({});
}

void PrintingTest::everyScriptKeepsTheColumns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("nameWraps");

    QTest::newRow("Latin") << "Ann Lee" << false;
    QTest::newRow("Greek") << QString::fromUtf8("Αλέξης Παππάς") << false;
    QTest::newRow("Chinese") << QString::fromUtf8("李小龍") << false;
    QTest::newRow("Arabic") << QString::fromUtf8("محمد علي") << false;
    QTest::newRow("Hebrew") << QString::fromUtf8("דוד כהן") << false;
    QTest::newRow("decomposed accents") << QString::fromUtf8("Jose\xcc\x81 Rene\xcc\x81"
                                                             "e")
                                        << false;
    QTest::newRow("emoji") << QString::fromUtf8("Ada 😀 Byron") << false;
    QTest::newRow("Latin, then Hebrew") << QString::fromUtf8("Ann Lee דוד") << false;
    QTest::newRow("Hebrew, then Latin") << QString::fromUtf8("דוד Ann Lee") << false;
    QTest::newRow("Latin of 14 letters") << "Maximilian Orr" << false;
    QTest::newRow("Latin of 15 letters") << "Maximilian Orrs" << true;
    // Chinese characters are drawn about 1.7 columns wide: 8 of them end before the grade
    // column, 9 would reach it.
    QTest::newRow("Chinese, 8 characters") << QString::fromUtf8("李小龍李小龍李小") << false;
    QTest::newRow("Chinese, 9 characters") << QString::fromUtf8("李小龍李小龍李小龍") << true;
}

// Printed through the menu to the private print service, and read back from the PDF it got:
// the name starts exactly under "Student" and the grade exactly under "Grade", on the name's
// first line; a name that would reach the grade column goes on in the line below.
void PrintingTest::everyScriptKeepsTheColumns()
{
    QFETCH(QString, name);
    QFETCH(bool, nameWraps);

    m_drive->writeGradesBytes(records::encodeRecord({name, QStringLiteral("B")}));
    const ErrorRecorder errors;
    clickReport();
    QCOMPARE(errors.messages(), QStringList());
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(m_printService->waitUntilPrinted(jobs.first()));

    // Words as pdftotext finds them on the page, in no particular order.
    QStringList texts;
    const PdfWord* student = nullptr;
    const PdfWord* grade = nullptr;
    const PdfWord* letter = nullptr;
    QList<PdfWord> nameWords;
    const QList<PdfWord> words = pdfWords(m_printService->documentOf(jobs.first()));
    for (const PdfWord& word : words) {
        texts.append(word.text);
        if (word.text == u"Student" && !student)
            student = &word;
        else if (word.text == u"Grade" && !grade)
            grade = &word;
        else if (word.text == u"B" && !letter)
            letter = &word;
        else
            nameWords.append(word);
    }
    QVERIFY2(student && grade && letter && !nameWords.isEmpty(), qPrintable(texts.join(u' ')));
    double nameLeft = 1e9;
    double nameRight = 0;
    double nameTop = 1e9;
    for (const PdfWord& word : nameWords) {
        nameLeft = qMin(nameLeft, word.left);
        nameRight = qMax(nameRight, word.right);
        nameTop = qMin(nameTop, word.top);
    }
    const auto where = [&] {
        return qPrintable(QStringLiteral("name %1 to %2 pt, grade letter at %3 pt; heading at %4 "
                                         "and %5 pt; words: %6")
                              .arg(nameLeft)
                              .arg(nameRight)
                              .arg(letter->left)
                              .arg(student->left)
                              .arg(grade->left)
                              .arg(texts.join(u' ')));
    };
    QVERIFY2(qAbs(nameLeft - student->left) < 0.1, where());
    // The name reads in its own direction, set by its first letter: "Ann Lee דוד" left to right
    // and "דוד Ann Lee" right to left both show the Latin words at the left, in their order, and
    // the Hebrew one at the right.
    static const QRegularExpression latin(QStringLiteral("^[A-Za-z]+$"));
    QList<std::pair<double, QString>> latinWords;
    for (const PdfWord& word : nameWords) {
        if (latin.match(word.text).hasMatch())
            latinWords.append({word.left, word.text});
    }
    std::sort(latinWords.begin(), latinWords.end());
    QStringList latinInPrint;
    for (const auto& [left, text] : latinWords)
        latinInPrint.append(text);
    QStringList latinInName = name.split(u' ').filter(latin);
    if (!nameWraps)
        QCOMPARE(latinInPrint, latinInName);
    const bool latinFirst = std::all_of(nameWords.begin(), nameWords.end(), [&](const PdfWord& w) {
        return latin.match(w.text).hasMatch() || latinWords.isEmpty() ||
               w.left > latinWords.first().first;
    });
    if (!latinWords.isEmpty() && nameWords.size() > latinWords.size())
        QVERIFY2(latinFirst, where());
    QVERIFY2(qAbs(letter->left - grade->left) < 0.1, where());
    QVERIFY2(qAbs(letter->top - nameTop) < 2, where());
    QVERIFY2(nameRight < letter->left, where());
    const bool wrapped = std::any_of(nameWords.begin(), nameWords.end(),
                                     [&](const PdfWord& w) { return w.top > nameTop + 5; });
    QCOMPARE(wrapped, nameWraps);
}

void PrintingTest::shortReportShowsNothingExtra()
{
    m_drive->writeGradesBytes(manyRecords(30));
    const ProgressWatch progress;
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    QVERIFY(!progress.wasShown());
    QCOMPARE(m_printService->jobs().size(), 1);
    QCOMPARE(visibleWindows(), QList<QWidget*>{m_menu});
}

// Long enough to take well over half a second on any machine.
constexpr int longReportRecords = 200'000;

void PrintingTest::longReportShowsItsProgressAndTakesNoClicks()
{
    m_drive->writeGradesBytes(manyRecords(longReportRecords));
    QString label;
    bool modal = false;
    QStringList temporaryFiles;
    QStringList namesInTheTemporaryFolder;
    int paintsWhenShown = -1;
    ProgressWatch* watch = nullptr;
    ProgressWatch progress([&](QProgressDialog* window) {
        label = window->labelText();
        modal = window->isModal() && window->windowModality() == Qt::ApplicationModal;
        temporaryFiles = openFilesIn(m_temporaryFolder->path());
        namesInTheTemporaryFolder =
            QDir(m_temporaryFolder->path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        paintsWhenShown = watch->paintsOfTheWindow();
        // A second click on the menu while the report runs is not taken.
        clickReport();
    });
    watch = &progress;
    const ErrorRecorder errors;
    clickReport();

    QCOMPARE(errors.messages(), QStringList());
    QVERIFY(progress.wasShown());
    QVERIFY2(label.startsWith(u"Printing the grade report: ") && label.endsWith(u" records."),
             qPrintable(label));
    QVERIFY(modal);
    // The document in the making is open, readable by this user alone, and has no name.
    QVERIFY2(temporaryFiles.size() == 1, qPrintable(temporaryFiles.join(u", ")));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^#\d+ \(deleted\) 600$)"))
                 .match(temporaryFiles.first())
                 .hasMatch(),
             qPrintable(temporaryFiles.first()));
    QCOMPARE(namesInTheTemporaryFolder, QStringList());
    // The window went on being drawn as the report went on.
    QVERIFY2(progress.paintsOfTheWindow() > paintsWhenShown,
             qPrintable(QStringLiteral("%1 paints when shown, %2 in all")
                            .arg(paintsWhenShown)
                            .arg(progress.paintsOfTheWindow())));
    QVERIFY(!progress.window());
    QCOMPARE(visibleWindows(), QList<QWidget*>{m_menu});

    // One report, whole: the heading, the empty line and every record, 62 lines a page.
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(m_printService->waitUntilPrinted(jobs.first()));
    QCOMPARE(pageCountOf(m_printService->documentOf(jobs.first())),
             (longReportRecords + 2 + 61) / 62);
}

void PrintingTest::cancelledReportSendsNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void PrintingTest::cancelledReportSendsNothing()
{
    QFETCH(bool, escape);

    m_drive->writeGradesBytes(manyRecords(longReportRecords));
    QElapsedTimer sinceCancel;
    ProgressWatch progress([&](QProgressDialog* window) {
        sinceCancel.start();
        if (escape) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            auto* cancel = window->findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    const ErrorRecorder errors;
    clickReport();

    QVERIFY(progress.wasShown());
    QVERIFY(sinceCancel.isValid());
    QVERIFY2(sinceCancel.elapsed() < 2000,
             qPrintable(QStringLiteral("%1 ms after Cancel").arg(sinceCancel.elapsed())));
    QCOMPARE(errors.messages(), QStringList());
    QVERIFY(!progress.window());
    checkNothingQueuedAndMenuStays({});
    QCOMPARE(visibleWindows(), QList<QWidget*>{m_menu});
    QVERIFY(m_menu->isEnabled());
}

void PrintingTest::documentPastTheSizeLimitIsRefused_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("limitText");

    QTest::newRow("outgrown page by page") << 5000 << 32 * 1024 << "32.0 kB";
    QTest::newRow("outgrown as it is finished") << 3 << 2048 << "2.0 kB";
}

// Qt's PDF writer notes where each part of the file lies as a 32-bit number, so documents past
// 2 GB come out unreadable: the printer object refuses any document past its limit, here made
// small so as not to write gigabytes.
void PrintingTest::documentPastTheSizeLimitIsRefused()
{
    QFETCH(int, records);
    QFETCH(int, limit);
    QFETCH(QString, limitText);

    m_drive->writeGradesBytes(manyRecords(records));
    runtime::Printer printer(QStringLiteral("grade report"), limit);
    QString message;
    qint64 printed = 0;
    try {
        report::printGradeReport(records::gradesFilePath, printer, [&](qint64 records) {
            printed = records;
            return true;
        });
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }
    QCOMPARE(message, messageText("report too large to print").arg(limitText));
    QCOMPARE(m_printService->jobs(), QList<int>());
    // A document is stopped as soon as it outgrows the limit, not written whole first: memory
    // and time stay bounded by the limit, whatever the grades file's size.
    if (records > 100)
        QVERIFY2(printed < records / 2, qPrintable(QString::number(printed)));

    // The same report within the limit the program uses is printed.
    runtime::Printer unlimited(QStringLiteral("grade report"));
    report::printGradeReport(records::gradesFilePath, unlimited);
    QCOMPARE(m_printService->jobs().size(), 1);
}

void PrintingTest::pdfOfferedWithoutPrinterIsSavedThroughTheDialog_data()
{
    QTest::addColumn<bool>("documentsFolder");
    QTest::addColumn<bool>("serviceStopped");

    QTest::newRow("no default printer, into the documents folder") << true << false;
    QTest::newRow("no default printer, no documents folder: home") << false << false;
    QTest::newRow("print service stopped") << true << true;
}

// The report printed first, then, with no printer, offered and saved with Return in the dialog:
// the file holds the printer's document, word for word and place for place.
void PrintingTest::pdfOfferedWithoutPrinterIsSavedThroughTheDialog()
{
    QFETCH(bool, documentsFolder);
    QFETCH(bool, serviceStopped);

    const ErrorRecorder errors(true);
    clickReport();
    const QList<int> jobs = m_printService->jobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(m_printService->waitUntilPrinted(jobs.first()));
    // Kept apart: the print service's copy goes with its printer.
    const QString printed = m_home->filePath(QStringLiteral("printed.pdf"));
    QVERIFY(QFile::copy(m_printService->documentOf(jobs.first()), printed));

    const QString folder =
        documentsFolder ? m_home->filePath(QStringLiteral("Documents")) : m_home->path();
    QVERIFY(QDir().mkpath(folder));
    if (serviceStopped)
        m_printService->pointAtAStoppedService();
    else
        removePrinter();
    DialogSeen seen;
    const auto dialogWatch = whenFileDialogOpens([&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        seen = {dialog->windowTitle(),
                dialog->directory().absolutePath(),
                name ? name->text() : QString(),
                name ? name->selectedText() : QString(),
                {}};
        // Return goes where the user's keys go once the dialog is up: its focused box.
        activate(dialog, name);
        seen.focus =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        if (QApplication::focusWidget() == name)
            QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    clickReport();
    m_printService->pointAtThisService();

    QCOMPARE(errors.offers(), QStringList{QStringLiteral("Save as PDF…")});
    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(seen.title, QStringLiteral("Save the Grade Report as PDF"));
    QCOMPARE(seen.folder, folder);
    QCOMPARE(seen.name, suggestedPdfName());
    QCOMPARE(seen.selected, suggestedPdfName());
    QCOMPARE(seen.focus, QStringLiteral("fileNameEdit"));
    const QString saved = folder + u'/' + suggestedPdfName();
    QCOMPARE(entriesOf(folder).filter(QStringLiteral(".pdf")),
             (documentsFolder ? QStringList{suggestedPdfName()}
                              : QStringList{suggestedPdfName(), QStringLiteral("printed.pdf")}));
    QCOMPARE(QFileInfo(saved).permissions() & (QFile::ReadOwner | QFile::WriteOwner),
             QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(pdfLines(saved), pdfLines(printed));
    QCOMPARE(placedWords(saved), placedWords(printed));
    QCOMPARE(pageSizeOf(saved), pageSizeOf(printed));
    QCOMPARE(visibleWindows(), QList<QWidget*>{m_menu});
}

void PrintingTest::declinedOrCancelledSaveLeavesNoFile_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("offer declined") << "decline";
    QTest::newRow("dialog cancelled with Escape") << "escape";
    QTest::newRow("long report cancelled in its progress window") << "progress";
}

void PrintingTest::declinedOrCancelledSaveLeavesNoFile()
{
    QFETCH(QString, how);

    if (how == u"progress")
        m_drive->writeGradesBytes(manyRecords(longReportRecords));
    removePrinter();
    QString label;
    ProgressWatch progress([&](QProgressDialog* window) {
        label = window->labelText();
        QTest::mouseClick(window->findChild<QPushButton*>(), Qt::LeftButton);
    });
    bool dialogOpened = false;
    const auto dialogWatch = whenFileDialogOpens([&](QFileDialog* dialog) {
        dialogOpened = true;
        QTest::keyClick(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                        how == u"escape" ? Qt::Key_Escape : Qt::Key_Return);
    });
    const ErrorRecorder errors(how != u"decline");
    clickReport();

    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(dialogOpened, how != u"decline");
    QCOMPARE(progress.wasShown(), how == u"progress");
    if (how == u"progress")
        QVERIFY2(label.startsWith(u"Saving the grade report: "), qPrintable(label));
    // Nothing in the home folder, not even a file in the making.
    QCOMPARE(entriesOf(m_home->path()), QStringList());
    checkNothingQueuedAndMenuStays({});
    QCOMPARE(visibleWindows(), QList<QWidget*>{m_menu});
}

// The disk fills up part-way (the file-size limit stands in for it): the error says so, and the
// file of that name from before is still there, unchanged, with nothing beside it.
void PrintingTest::failedSaveLeavesTheFormerFileAsItWas()
{
    m_drive->writeGradesBytes(manyRecords(2000));
    removePrinter();
    const QString saved = m_home->filePath(suggestedPdfName());
    {
        QFile former(saved);
        QVERIFY(former.open(QIODevice::WriteOnly));
        former.write("the report of last week");
    }
    const auto dialogWatch = whenFileDialogOpens([](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        activate(dialog, name);
        // Qt's dialog asks before replacing the file: Yes.
        auto* answer = new QTimer(dialog);
        QObject::connect(answer, &QTimer::timeout, answer, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        answer->start(50);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    rlimit saved_limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
    rlimit tight = saved_limit;
    tight.rlim_cur = 20000;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const ErrorRecorder errors(true);
    clickReport();
    setrlimit(RLIMIT_FSIZE, &saved_limit);

    QCOMPARE(errors.messages().size(), 2);
    QCOMPARE(errors.messages().last(),
             messageText("report saved past the largest file allowed").arg(saved));
    QCOMPARE(entriesOf(m_home->path()), QStringList{suggestedPdfName()});
    QFile former(saved);
    QVERIFY(former.open(QIODevice::ReadOnly));
    QCOMPARE(former.readAll(), QByteArray("the report of last week"));
    checkNothingQueuedAndMenuStays({});
}

QTEST_MAIN(PrintingTest)
#include "PrintingTest.moc"
