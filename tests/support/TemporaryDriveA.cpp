/*
 * Makes a temporary folder from a template that QTemporaryDir fills in and points VANTELLE_DRIVE_A
 * at it through the environment member. It reads and writes the grades file inside that folder,
 * and any failed step fails the running test with the error text.
 */
#include "TemporaryDriveA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

QString TemporaryDriveA::folderTemplate(Place place)
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (place == inMemory && memory.isDir() && memory.isWritable())
        return QStringLiteral("/dev/shm/vantelle-test-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/vantelle-test-XXXXXX");
}

TemporaryDriveA::TemporaryDriveA(Place place) : m_folder(folderTemplate(place))
{
    QVERIFY2(m_folder.isValid(), qPrintable(m_folder.errorString()));
    m_environment.set("VANTELLE_DRIVE_A", m_folder.path());
}

QByteArray TemporaryDriveA::gradesBytes() const
{
    QFile file(gradesFile());
    if (!file.exists())
        return {};
    // QVERIFY2 returns from the function it sits in, so it is wrapped in a lambda to let this
    // function, which returns a value, go on; after a failed open, readAll gives empty bytes.
    [&] { QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString())); }();
    return file.readAll();
}

void TemporaryDriveA::writeGradesBytes(const QByteArray& bytes) const
{
    QFile file(gradesFile());
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QVERIFY2(file.write(bytes) == bytes.size(), qPrintable(file.errorString()));
    QVERIFY2(file.flush(), qPrintable(file.errorString()));
}
