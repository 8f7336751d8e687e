#pragma once

// A print service of the test's own for as long as the object lives: tools/print-service.sh
// starts a CUPS scheduler as the current user in a temporary folder, with the printer
// "VantelleTest" (a file: device, on A4 paper) as its default, and this process then reaches
// only that scheduler (CUPS_SERVER, and libcups told to read it again). Printer faults are made
// here, never on the machine's own print service. On destruction the scheduler is stopped (by
// its pid), its folder removed and the previous environment restored.
//
// A machine without CUPS cannot start it: errorString() then says what to install, and the
// test fails with that message rather than being skipped.

#include "tests/support/ScopedEnvironment.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class PrivatePrintService {
public:
    PrivatePrintService();
    ~PrivatePrintService();
    PrivatePrintService(const PrivatePrintService&) = delete;
    PrivatePrintService& operator=(const PrivatePrintService&) = delete;

    bool isRunning() const { return !m_folder.isEmpty(); }
    QString errorString() const { return m_error; }

    static QString printerName() { return QStringLiteral("VantelleTest"); }

    // Runs a CUPS administration tool (lpadmin, cupsreject, ...) against this service; returns
    // an empty text when it succeeded, else the command and what it said.
    QString administer(const QString& tool, const QStringList& arguments) const;

    // Adds a printer that is not the default one; returns as administer() does.
    QString addPrinter(const QString& name) const;

    // Points this process at a socket with no scheduler behind it, as when the print service
    // is not running.
    void pointAtAStoppedService() const;
    // Points this process back at this service.
    void pointAtThisService() const;

    // Stops the scheduler now, as when the machine's print service is stopped, and removes its
    // folder; this process still points where it ran. True once it has stopped.
    bool stop();

    // Every job this service has received, finished or not, oldest first.
    QList<int> jobs() const;

    // Waits (at most a minute) until the job has printed; false if it did not.
    bool waitUntilPrinted(int job) const;

    // The document of a job, exactly as the program sent it.
    QString documentOf(int job) const;

private:
    QString m_folder;
    QString m_error;
    mutable ScopedEnvironment m_environment;
};
