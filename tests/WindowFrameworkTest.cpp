// The joints of the window framework that every window stands on: controls looked up when a
// window is built, one instance per window class, and errors reported over the window whose
// handler failed.

#include "runtime/RuntimeError.h"
#include "runtime/forms/StartUp.h"
#include "runtime/forms/Window.h"
#include "runtime/forms/WindowRegistry.h"
#include "tests/support/WindowTesting.h"

#include <QAccessible>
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

// A label naming a control that Qt could not link to it: a misspelt name, or a control in
// another container (Qt looks for a control's labels among its siblings only).
WindowDefinition labelNaming(ControlName named)
{
    return {
        .caption = "Labels",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .backColor = std::nullopt,
        .controls = {frame("Frame1", {0, 0, 3000, 1000}, 0),
                     textBox("txtInside", {120, 120, 735, 495}, 1).inside("Frame1"),
                     textBox("txtBeside", {120, 1000, 735, 495}, 2),
                     label("Label1", "Score", {1000, 1000, 615, 255}, 3).labelFor(named)},
    };
}

} // namespace

class WindowFrameworkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void misspeltControlNameFailsWhenTheWindowIsBuilt();
    void labelMustNameAControlBesideIt_data();
    void labelMustNameAControlBesideIt();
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

void WindowFrameworkTest::labelMustNameAControlBesideIt_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("failure");

    QTest::newRow("beside it") << "txtBeside" << QString();
    QTest::newRow("misspelt")
        << "txtBesdie"
        << "The label Label1 names txtBesdie, which is not a control beside it.";
    QTest::newRow("inside a frame")
        << "txtInside"
        << "The label Label1 names txtInside, which is not a control beside it.";
}

void WindowFrameworkTest::labelMustNameAControlBesideIt()
{
    QFETCH(QString, named);
    QFETCH(QString, failure);

    const QByteArray name = named.toLatin1();
    try {
        Window window(labelNaming(name.constData()));
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window.control(name));
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Score"));
        QCOMPARE(failure, QString());
    } catch (const RuntimeError& error) {
        QCOMPARE(error.message(), failure);
    }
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
