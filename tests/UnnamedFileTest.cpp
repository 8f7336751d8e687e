// The temporary file with no name: made in the folder TMPDIR names (or /tmp), readable by its
// owner alone, never seen there under a name; and when it cannot be made, the message names the
// folder that was tried, why, and what to do.

#include "runtime/files/UnnamedFile.h"
#include "runtime/RuntimeError.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

class UnnamedFileTest : public QObject {
    Q_OBJECT

private slots:
    void madeWithoutANameForItsOwnerOnly();
    void folderThatWasTriedIsNamed_data();
    void folderThatWasTriedIsNamed();
};

void UnnamedFileTest::madeWithoutANameForItsOwnerOnly()
{
    const QTemporaryDir folder;
    const ScopedEnvironment temporary("TMPDIR", folder.path());
    runtime::UnnamedFile file(QStringLiteral("Cannot print the grade report"));
    QCOMPARE(file.file().write("page"), qint64(4));
    QVERIFY(file.file().flush());
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList());
    struct stat status {};
    QCOMPARE(::fstat(file.file().handle(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
}

void UnnamedFileTest::folderThatWasTriedIsNamed_data()
{
    QTest::addColumn<QString>("below"); // the folder TMPDIR names, under a temporary folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that does not exist") << "/missing"
                                                  << "it does not exist";
    QTest::newRow("a folder in a folder that does not exist") << "/missing/tmp"
                                                              << "it does not exist";
}

void UnnamedFileTest::folderThatWasTriedIsNamed()
{
    QFETCH(QString, below);
    QFETCH(QString, reason);
    const QTemporaryDir parent;
    const QString folder = parent.path() + below;
    const ScopedEnvironment temporary("TMPDIR", folder);

    QString message;
    try {
        runtime::UnnamedFile file(QStringLiteral("Cannot print the grade report"));
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("Cannot print the grade report: no temporary file can be made "
                                     "in %1, the temporary folder that TMPDIR names: %2. Set "
                                     "TMPDIR to a folder you can write, or unset it to use /tmp, "
                                     "and try again.")
                          .arg(folder, reason));
}

QTEST_GUILESS_MAIN(UnnamedFileTest)
#include "UnnamedFileTest.moc"
