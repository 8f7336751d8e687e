#pragma once

// The program's one error type. Everything that can fail (arithmetic, files, the printer)
// raises it with a plain, sentence-case message that already names the cause and, where a
// file is involved, the real path. Nothing below the windows catches it; one place reports it.
// Its kind tells apart the failures a window can offer another way past (no printer: save the
// document as a PDF file instead).

#include <QByteArray>
#include <QString>
#include <exception>

namespace runtime {

enum class ErrorKind {
    Failure,
    // There is no default printer, or no print service to ask for one.
    NoPrinter,
};

class RuntimeError : public std::exception {
public:
    explicit RuntimeError(QString message, ErrorKind kind = ErrorKind::Failure)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8()), m_kind(kind)
    {
    }

    const QString& message() const { return m_message; }
    ErrorKind kind() const { return m_kind; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
    ErrorKind m_kind;
};

} // namespace runtime
