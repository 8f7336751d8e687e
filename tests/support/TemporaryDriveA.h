#pragma once

// Points drive A: at a fresh temporary folder for as long as the object lives.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TemporaryDriveA {
public:
    TemporaryDriveA();
    ~TemporaryDriveA();

    QString folder() const { return m_folder.path(); }
    QString gradesFile() const { return m_folder.filePath(QStringLiteral("grades.dat")); }

    QByteArray gradesBytes() const;
    void writeGradesBytes(const QByteArray& bytes) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_wasSet;
};
