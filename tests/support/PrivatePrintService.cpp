#include "PrivatePrintService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <cups/cups.h>
#include <memory>
#include <optional>

namespace {

// The CUPS administration tools are in /usr/sbin, which a normal user's PATH may leave out.
QString toolPath(const QString& tool)
{
    const QString inSystemFolders = QStandardPaths::findExecutable(
        tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    return inSystemFolders.isEmpty() ? QStandardPaths::findExecutable(tool) : inSystemFolders;
}

QString commandLine(const QString& program, const QStringList& arguments)
{
    return (QStringList{program} + arguments).join(u' ');
}

QMap<int, ipp_jstate_t> jobStates()
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QMap<int, ipp_jstate_t> states;
    for (int i = 0; i < count; ++i)
        states.insert(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    return states;
}

// The script's environment, taken once, when the first service starts: a test may point TMPDIR
// at a folder of its own afterwards, which would not outlive it. Should the test be killed
// half-way, each scheduler goes with it.
const QProcessEnvironment& scriptEnvironment()
{
    static const QProcessEnvironment environment = [] {
        QProcessEnvironment taken = QProcessEnvironment::systemEnvironment();
        taken.insert(QStringLiteral("VANTELLE_PRINT_SERVICE_OWNER"),
                     QString::number(QCoreApplication::applicationPid()));
        return taken;
    }();
    return environment;
}

std::unique_ptr<QProcess> startScript(const QStringList& arguments)
{
    auto script = std::make_unique<QProcess>();
    script->setProcessEnvironment(scriptEnvironment());
    script->start(QStringLiteral(PRINT_SERVICE_SCRIPT), arguments);
    return script;
}

// What a start prints once it has finished: lines of the form "export NAME=VALUE", the values
// plain paths. Nothing when it failed.
using Exports = QList<std::pair<QByteArray, QByteArray>>;

std::optional<Exports> exportsOf(QProcess& script)
{
    // A start that ended while the test ran an event loop has finished already, and waiting
    // for it then reports failure.
    if (script.state() != QProcess::NotRunning)
        script.waitForFinished(60000);
    if (script.state() != QProcess::NotRunning || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return std::nullopt;
    Exports exports;
    for (const QByteArray& line : script.readAllStandardOutput().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith("export ") && equals > 0)
            exports.append({line.mid(7, equals - 7), line.mid(equals + 1)});
    }
    return exports;
}

// Starting a scheduler takes most of a printing test's time and needs nothing from the test
// before it, so the next service starts while the current one is in use. The one left over
// at the end is stopped before the program ends.
std::unique_ptr<QProcess>& nextService()
{
    static std::unique_ptr<QProcess> next;
    static const bool stoppedAtExit = [] {
        qAddPostRoutine([] {
            if (!next)
                return;
            for (const auto& [name, value] : exportsOf(*next).value_or(Exports())) {
                if (name == "VANTELLE_PRINT_SERVICE")
                    startScript({QStringLiteral("stop"), QString::fromLocal8Bit(value)})
                        ->waitForFinished(30000);
            }
            next.reset();
        });
        return true;
    }();
    Q_UNUSED(stoppedAtExit);
    return next;
}

} // namespace

PrivatePrintService::PrivatePrintService()
{
    std::unique_ptr<QProcess> started = std::move(nextService());
    if (!started)
        started = startScript({QStringLiteral("start")});
    nextService() = startScript({QStringLiteral("start")});

    QProcess& script = *started;
    const auto exports = exportsOf(script);
    if (!exports) {
        script.kill();
        script.waitForFinished();
        const QString reason = QString::fromLocal8Bit(script.readAllStandardError()).trimmed();
        m_error = QStringLiteral("The private print service (%1) did not start: %2")
                      .arg(QStringLiteral(PRINT_SERVICE_SCRIPT),
                           reason.isEmpty() ? script.errorString() : reason);
        return;
    }
    for (const auto& [name, value] : *exports)
        m_environment.set(name.constData(), value);
    m_folder = qEnvironmentVariable("VANTELLE_PRINT_SERVICE");
    if (m_folder.isEmpty()) {
        m_error = QStringLiteral("The private print service did not say where it runs.");
        return;
    }
    // The user's own default printer (LPDEST, PRINTER, ~/.cups/lpoptions) would stand in for
    // this service's. libcups reads HOME once, when a thread first uses it, and this is the
    // first use in a test; the folder named then has no lpoptions, even once it is gone.
    m_environment.unset("LPDEST");
    m_environment.unset("PRINTER");
    m_environment.set("HOME", m_folder);
    pointAtThisService();
}

PrivatePrintService::~PrivatePrintService()
{
    // Stopped in the background: nothing of this service is used again.
    if (isRunning()) {
        QProcess script;
        script.setProgram(QStringLiteral(PRINT_SERVICE_SCRIPT));
        script.setArguments({QStringLiteral("stop"), m_folder});
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setStandardErrorFile(QProcess::nullDevice());
        script.startDetached();
    }
    m_environment.restore();
    cupsSetServer(nullptr);
}

QString PrivatePrintService::administer(const QString& tool, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = toolPath(tool);
    if (program.isEmpty())
        return QStringLiteral("%1 is not installed (Debian package cups-client)").arg(tool);
    process.start(program, arguments);
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
        return {};
    return QStringLiteral("%1 failed: %2")
        .arg(commandLine(tool, arguments), QString::fromLocal8Bit(process.readAll()).trimmed());
}

QString PrivatePrintService::addPrinter(const QString& name) const
{
    return administer(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("file://%1/out/%2").arg(m_folder, name), QStringLiteral("-P"),
                       m_folder + QStringLiteral("/vantelle.ppd")});
}

void PrivatePrintService::pointAtAStoppedService() const
{
    m_environment.set("CUPS_SERVER", m_folder + QStringLiteral("/nothing-here.sock"));
    cupsSetServer(nullptr);
}

void PrivatePrintService::pointAtThisService() const
{
    m_environment.set("CUPS_SERVER", m_folder + QStringLiteral("/sock"));
    // libcups keeps the server it first read; make it read CUPS_SERVER again.
    cupsSetServer(nullptr);
}

bool PrivatePrintService::stop()
{
    if (!isRunning())
        return false;
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(PRINT_SERVICE_SCRIPT), {QStringLiteral("stop"), m_folder});
    if (!script.waitForFinished(30000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return false;
    m_folder.clear();
    return true;
}

QList<int> PrivatePrintService::jobs() const
{
    return jobStates().keys();
}

bool PrivatePrintService::waitUntilPrinted(int job) const
{
    const QDeadlineTimer deadline(60000);
    while (jobStates().value(job) != IPP_JSTATE_COMPLETED) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString PrivatePrintService::documentOf(int job) const
{
    return QStringLiteral("%1/spool/d%2-001").arg(m_folder).arg(job, 5, 10, QChar(u'0'));
}
