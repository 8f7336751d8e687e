#pragma once

// The program's one error type. Everything that can fail (arithmetic, files, the printer)
// raises it with a plain, sentence-case message that already names the cause and, where a
// file is involved, the real path. Nothing below the windows catches it; one place reports it.

#include <QByteArray>
#include <QString>
#include <exception>

namespace runtime {

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace runtime
