// While the application object connects to the display Qt's messages are held back; they reach
// the message handler that was in place once the object is made, in their order, and that
// handler is in place again for everything said afterwards.

#include "startup/ConnectedApplication.h"
#include "tests/support/ScopedEnvironment.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList heard;

void recordMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    heard.append(QString::fromLatin1(context.category) + QStringLiteral(": ") + text);
}

} // namespace

class ConnectedApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void messagesReachTheHandlerInPlace();
};

void ConnectedApplicationTest::messagesReachTheHandlerInPlace()
{
    const QTemporaryDir runtimeFolder;
    ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    environment.set("QT_QPA_PLATFORM", QByteArray("offscreen"));
    environment.set("QT_STYLE_OVERRIDE", QByteArray("no-such-style"));
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    int argc = 1;
    char name[] = "ConnectedApplicationTest";
    char* argv[] = {name, nullptr};
    {
        const std::unique_ptr<QApplication> application = startup::connectApplication(argc, argv);
        const QStringList whileConnecting = heard;
        qWarning("said afterwards");
        qInstallMessageHandler(before);
        QVERIFY2(whileConnecting.join(u'\n').contains(u"invalid style override 'no-such-style'"),
                 qPrintable(whileConnecting.join(u'\n')));
        QCOMPARE(heard.size(), whileConnecting.size() + 1);
        QCOMPARE(heard.last(), QStringLiteral("default: said afterwards"));
    }
}

QTEST_APPLESS_MAIN(ConnectedApplicationTest)
#include "ConnectedApplicationTest.moc"
