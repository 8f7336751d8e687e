// What Qt says while the application object connects to the display reaches the message handler
// that was in place, in its order, and that handler is in place again for everything said
// afterwards; nothing said on another thread meanwhile is lost. (That the messages are held until
// then, rather than printed, is seen in CommandLineTest: a refusal is one line.)

#include "startup/ApplicationObject.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::mutex heardMutex;
QStringList heard;

void recordMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(heardMutex);
    heard.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + text);
}

} // namespace

class ApplicationObjectTest : public QObject {
    Q_OBJECT

private slots:
    void messagesReachTheHandlerInPlace();
};

void ApplicationObjectTest::messagesReachTheHandlerInPlace()
{
    const QTemporaryDir runtimeFolder;
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    environment.set("QT_QPA_PLATFORM", QByteArray("offscreen"));
    environment.set("QT_STYLE_OVERRIDE", QByteArray("no-such-style"));
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    int argc = 1;
    char name[] = "ApplicationObjectTest";
    char* argv[] = {name, nullptr};
    {
        // Another thread talks all the while, as Qt's own threads may.
        std::atomic<bool> stop = false;
        std::atomic<int> said = 0;
        std::thread talker([&] {
            while (!stop)
                qWarning("from another thread %d", said++);
        });
        const std::unique_ptr<QApplication> application =
            startup::makeApplicationObject(argc, argv);
        // Past the moment the handler in place is given back.
        while (said < 100)
            std::this_thread::yield();
        stop = true;
        talker.join();
        const QStringList fromTheOtherThread =
            heard.filter(QRegularExpression(QStringLiteral("^default: from another thread")));
        QCOMPARE(fromTheOtherThread.size(), qsizetype(said));
        heard =
            heard.filter(QRegularExpression(QStringLiteral("^(?!default: from another thread)")));
        const QStringList whileConnecting = heard;
        qWarning("said afterwards");
        qInstallMessageHandler(before);
        QVERIFY2(whileConnecting.join(u'\n').contains(u"invalid style override 'no-such-style'"),
                 qPrintable(whileConnecting.join(u'\n')));
        QCOMPARE(heard.size(), whileConnecting.size() + 1);
        QCOMPARE(heard.last(), QStringLiteral("default: said afterwards"));
    }
}

QTEST_APPLESS_MAIN(ApplicationObjectTest)
#include "ApplicationObjectTest.moc"
