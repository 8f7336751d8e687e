// The joints of the window framework that every window stands on: controls looked up when a
// window is built, one instance per window class, and errors reported over the window whose
// handler failed.

#include "runtime/RuntimeError.h"
#include "runtime/forms/StartUp.h"
#include "runtime/forms/Window.h"
#include "runtime/forms/WindowRegistry.h"
#include "tests/support/WindowTesting.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

using namespace runtime;

const WindowDefinition oneButton{
    .caption = "One button",
    .clientWidth = 3000,
    .clientHeight = 1500,
    .backColor = std::nullopt,
    .controls = {button("cmdFail", "Fail", {120, 120, 1215, 495}, 0)},
};

// Two window classes without Q_OBJECT: to Qt's meta-object system they look alike.
class frmFirst : public Window {
public:
    frmFirst() : Window(oneButton) { onClick("cmdFail", &frmFirst::cmdFailClicked); }

private:
    void cmdFailClicked() { throw RuntimeError(QStringLiteral("The first window failed.")); }
};

class frmSecond : public Window {
public:
    frmSecond() : Window(oneButton) {}
};

} // namespace

class WindowFrameworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void misspeltControlNameFailsWhenTheWindowIsBuilt();
    void eachWindowClassHasItsOwnInstance();
    void errorIsReportedOverTheWindowWhoseHandlerFailed();
};

void WindowFrameworkTest::misspeltControlNameFailsWhenTheWindowIsBuilt()
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(MISSPELT_CONTROL_PROGRAM), {});
    QVERIFY(process.waitForFinished(30000));
    const QString output = QString::fromUtf8(process.readAll());
    // A release build raises the error; a debug build stops at the assertion with the same text.
    QVERIFY2(!output.contains(u"built"), qPrintable(output));
    QVERIFY2(
        output.contains(u"The window frmMisspelt has no control txtNmae of the kind QLineEdit."),
        qPrintable(output));
}

void WindowFrameworkTest::eachWindowClassHasItsOwnInstance()
{
    show<frmFirst>();
    show<frmSecond>();
    QVERIFY(static_cast<Window*>(&instance<frmFirst>()) !=
            static_cast<Window*>(&instance<frmSecond>()));

    // Closing one by its frame unloads that one only.
    instance<frmSecond>().close();
    QVERIFY(!isLoaded<frmSecond>());
    QVERIFY(isLoaded<frmFirst>());
}

void WindowFrameworkTest::errorIsReportedOverTheWindowWhoseHandlerFailed()
{
    ErrorRecorder errors;
    show<frmFirst>();
    show<frmSecond>();
    instance<frmSecond>().activateWindow();

    QTest::mouseClick(instance<frmFirst>().control<QPushButton>("cmdFail"), Qt::LeftButton);

    QCOMPARE(errors.messages(), QStringList{QStringLiteral("The first window failed.")});
    QCOMPARE(errors.windows(), QList<QWidget*>{&instance<frmFirst>()});
}

QTEST_MAIN(WindowFrameworkTest)
#include "WindowFrameworkTest.moc"
