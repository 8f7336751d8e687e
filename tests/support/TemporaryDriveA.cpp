#include "TemporaryDriveA.h"

#include <QFile>

TemporaryDriveA::TemporaryDriveA()
    : m_previous(qgetenv("VANTELLE_DRIVE_A")),
      m_wasSet(qEnvironmentVariableIsSet("VANTELLE_DRIVE_A"))
{
    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(m_folder.path()));
}

TemporaryDriveA::~TemporaryDriveA()
{
    if (m_wasSet)
        qputenv("VANTELLE_DRIVE_A", m_previous);
    else
        qunsetenv("VANTELLE_DRIVE_A");
}

QByteArray TemporaryDriveA::gradesBytes() const
{
    QFile file(gradesFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TemporaryDriveA::writeGradesBytes(const QByteArray& bytes) const
{
    QFile file(gradesFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
