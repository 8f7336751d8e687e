#pragma once

// The program's one error type. Everything that can fail (arithmetic, files, the printer)
// raises it with a plain, sentence-case message that already names the cause and, where a
// file is involved, the real path. One place reports it. A layer above the one that raised it
// catches it only to say, in its own words, what the failure cost the user (which grade was not
// saved, that nothing was printed), and lets it go on. Its kind tells apart the failures a
// window can offer another way past (no printer: save the document as a PDF file instead).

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
        : m_what(std::move(message)), m_kind(kind)
    {
        compose();
    }

    // A message in three sentences or groups of them: what happened, what it cost (e.g. "Nothing
    // was written."), and what to do; an empty part is left out.
    RuntimeError(QString what, QString outcome, QString advice)
        : m_what(std::move(what)), m_outcome(std::move(outcome)), m_advice(std::move(advice))
    {
        compose();
    }

    const QString& message() const { return m_message; }
    ErrorKind kind() const { return m_kind; }
    const char* what() const noexcept override { return m_utf8.constData(); }

    // Says what the failure cost in words that only a layer above knows, in place of the
    // outcome it was raised with; a message raised in one piece keeps its words.
    void setOutcome(QString outcome)
    {
        if (m_outcome.isEmpty())
            return;
        m_outcome = std::move(outcome);
        compose();
    }

private:
    void compose()
    {
        m_message = m_what;
        for (const QString* part : {&m_outcome, &m_advice}) {
            if (!part->isEmpty())
                m_message += u' ' + *part;
        }
        m_utf8 = m_message.toUtf8();
    }

    QString m_what;
    QString m_outcome;
    QString m_advice;
    QString m_message;
    QByteArray m_utf8;
    ErrorKind m_kind = ErrorKind::Failure;
};

} // namespace runtime
