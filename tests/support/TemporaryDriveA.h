#pragma once

// Points drive A: at a fresh temporary folder for as long as the object lives. Its helpers
// fail the running test, with the reason, when they cannot do what they say.

#include "tests/support/ScopedEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TemporaryDriveA {
public:
    // In memory: a folder on /dev/shm where the machine has one, for tests that append so
    // often that syncing each record to a real disk would only make them slow.
    enum Place { onDisk, inMemory };
    explicit TemporaryDriveA(Place place = onDisk);

    QString folder() const { return m_folder.path(); }
    QString gradesFile() const { return m_folder.filePath(QStringLiteral("grades.dat")); }

    // The grades file's bytes; empty when it does not exist.
    QByteArray gradesBytes() const;
    void writeGradesBytes(const QByteArray& bytes) const;

private:
    static QString folderTemplate(Place place);

    QTemporaryDir m_folder;
    ScopedEnvironment m_environment;
};
