#include "ApplicationObject.h"

#include "startup/ProgramNames.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace startup {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Set only while the application object is being made. Qt may give messages on its other threads
// meanwhile; it never calls the handler again on a thread that is in it, so a plain mutex serves.
struct Holding {
    std::mutex mutex;
    QtMessageHandler passOn = nullptr;
    // False once the held messages are handed back, and from the start when Qt is told to end at
    // a warning (QT_FATAL_WARNINGS, QT_FATAL_CRITICALS): such a warning is said at once, before
    // Qt ends the program. A message that waited for the lock while the held ones were handed
    // back is then passed on too, not held for nobody.
    bool holds = true;
    std::vector<HeldMessage> messages;
};

Holding& holding()
{
    static Holding state;
    return state;
}

void passOnHeld(Holding& state)
{
    for (const HeldMessage& held : state.messages) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        state.passOn(held.type, context, held.text);
    }
    state.messages.clear();
}

// Why Qt gave up, in one line: its warnings on the way (which platform could not reach which
// display), or else the first line of its final word.
QString whyQtGaveUp(const std::vector<HeldMessage>& held, const QString& finalWord)
{
    QStringList reasons;
    for (const HeldMessage& message : held) {
        if (message.type != QtWarningMsg && message.type != QtCriticalMsg)
            continue;
        QString reason = message.text.simplified();
        if (reason.endsWith(u'.'))
            reason.chop(1);
        if (!reason.isEmpty() && !reasons.contains(reason))
            reasons.append(reason);
    }
    if (reasons.isEmpty())
        reasons.append(finalWord.section(u'\n', 0, 0).simplified());
    return reasons.join(QStringLiteral("; "));
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    Holding& state = holding();
    const std::lock_guard lock(state.mutex);
    if (type != QtFatalMsg) {
        if (state.holds) {
            state.messages.push_back({type, QByteArray(context.file), context.line,
                                      QByteArray(context.function), QByteArray(context.category),
                                      text});
        } else {
            state.passOn(type, context, text);
        }
        return;
    }
    // Nothing more can be said when the error output itself fails.
    (void)std::fprintf(stderr, "%s: no graphical display is available (%s)\n", program::commandName,
                       qPrintable(whyQtGaveUp(state.messages, text)));
    // Instead of Qt's abort and its core dump. Qt is half way through making the application
    // object: nothing of it is to be undone.
    std::_Exit(1);
}

} // namespace

std::unique_ptr<QApplication> makeApplicationObject(int& argc, char** argv)
{
    Holding& state = holding();
    {
        const std::lock_guard lock(state.mutex);
        state.holds = qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") &&
                      qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
        state.passOn = qInstallMessageHandler(holdMessage);
    }
    auto application = std::make_unique<QApplication>(argc, argv);
    const std::lock_guard lock(state.mutex);
    state.holds = false;
    qInstallMessageHandler(state.passOn);
    passOnHeld(state);
    return application;
}

} // namespace startup
