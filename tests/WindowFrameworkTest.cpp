// The joints of the window framework that every window stands on: a definition checked whole
// and controls looked up when a window is built, one instance per window class, and errors
// reported over the window whose handler failed.

#include "runtime/RuntimeError.h"
#include "runtime/forms/ErrorReport.h"
#include "runtime/forms/Window.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/MessageTable.h"
#include "tests/support/WindowTesting.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using namespace runtime;

// Shared by frmFirst and frmSecond. Sizes are in twips, and the last argument to button is its tab
// index.
const WindowDefinition oneButton{
    .name = "frmOneButton",
    .caption = "One button",
    .clientWidth = 3000,
    .clientHeight = 1500,
    .backColor = std::nullopt,
    .controls = {button("cmdFail", "Fail", {120, 120, 1215, 495}, 0)},
};

// Two window classes without Q_OBJECT: to Qt's meta-object system they look alike.
class frmFirst : public Window {
public:
    // The click handler throws, so a click drives the error-reporting path.
    frmFirst() : Window(oneButton) { onClick("cmdFail", &frmFirst::cmdFailClicked); }

private:
    void cmdFailClicked() { throw RuntimeError(QStringLiteral("The first window failed.")); }
};

// The same definition with no handler: the registry must tell this class apart from frmFirst even
// though Qt's meta-object system sees no difference between them.
class frmSecond : public Window {
public:
    frmSecond() : Window(oneButton) {}
};

// A sound window: a frame holding a box, a box beside the frame, and a label for the latter.
std::vector<ControlDefinition> soundControls()
{
    // The tab indexes 0 to 3 are all distinct. Label1 and txtBeside both sit directly in the
    // window, so they are siblings, while txtInside is a child of Frame1. soundWindowWith refers
    // to these controls by their positions 0 to 3.
    return {frame("Frame1", {0, 0, 3000, 1000}, 0),
            textBox("txtInside", {120, 120, 735, 495}, 1).inside("Frame1"),
            textBox("txtBeside", {120, 1000, 735, 495}, 2),
            label("Label1", "Score", {1000, 1000, 615, 255}, 3).labelFor("txtBeside")};
}

WindowDefinition windowOf(std::vector<ControlDefinition> controls)
{
    return {
        .name = "frmChecked",
        .caption = "Checked",
        .clientWidth = 3000,
        .clientHeight = 1500,
        .backColor = std::nullopt,
        .controls = std::move(controls),
    };
}

// The sound window with one control's definition replaced, or one more control added.
WindowDefinition soundWindowWith(std::size_t index, ControlDefinition replacement)
{
    std::vector<ControlDefinition> controls = soundControls();
    // An index inside the list replaces that control, so 1 replaces txtInside and 3 replaces
    // Label1. Any larger index, such as 4, adds a fifth control.
    if (index < controls.size())
        controls[index] = std::move(replacement);
    else
        controls.push_back(std::move(replacement));
    return windowOf(std::move(controls));
}

// Names a control its definition does not hold.
class frmMisspelt : public Window {
public:
    frmMisspelt() : Window(windowOf(soundControls())) {}
    // A member initializer runs after the Window base has been built, so the lookup happens during
    // construction, and the misspelt name raises from the constructor rather than on first use.
    QLineEdit* const txtBeside = control<QLineEdit>("txtBesdie");
};

} // namespace

// Lets these types serve as columns in Qt Test data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(runtime::WindowDefinition)
Q_DECLARE_METATYPE(runtime::TwipsRect)

namespace {

using namespace runtime;

// A label that shows a total, named by its caption, and a label that names nothing.
class frmTotal : public Window {
public:
    // Label1 captions lblTotal, while lblNote has no label naming it. Both rows of the
    // announcement test depend on this.
    frmTotal()
        : Window(windowOf({label("Label1", "Total", {120, 120, 1215, 255}, 0).labelFor("lblTotal"),
                           label("lblTotal", "", {120, 400, 1215, 255}, 1),
                           label("lblNote", "", {120, 700, 1215, 255}, 2)}))
    {
    }
    // This hides QWidget::show, which is why the tests call window.QWidget::show() to open the
    // window.
    void show(const char* name, const char* text)
    {
        auto* display = control<QLabel>(QString::fromLatin1(name));
        display->setText(QString::fromLatin1(text));
        announceChange(display);
    }
    void withdraw() { withdrawAnnouncement(); }
};

// A photograph-like picture of 60 x 40 pixels, saved as a JPEG file in `folder`.
QString writePicture(const QTemporaryDir& folder)
{
    // A gradient makes neighbouring pixels differ, so a wrongly cropped part cannot match. Every
    // channel stays within 0..255: at x=59 and y=39 the blue channel is 255-118-117 = 20.
    QImage image(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(4 * x, 6 * y, 255 - 2 * x - 3 * y));
    }
    const QString path = folder.filePath(QStringLiteral("picture.jpg"));
    // JPEG is lossy, so the tests compare against the file as decoded, not against this image.
    image.save(path, "JPEG", 90);
    return path;
}

WindowDefinition pictureWindow(int width, int height, const QString& picture, TwipsRect place)
{
    ControlDefinition control = runtime::picture("Image1", "", place);
    control.picture = picture;
    return {.name = "frmPicture",
            .caption = "Picture",
            .clientWidth = width,
            .clientHeight = height,
            .backColor = std::nullopt,
            .controls = {control}};
}

// The control a screen reader speaks as it becomes showing, and its name.
QAccessibleInterface* notificationOf(QWidget& window)
{
    // Returns the first child whose accessible role is Notification, or null when there is none,
    // which the tests check for.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child);
        if (accessible->role() == QAccessible::Notification)
            return accessible;
    }
    return nullptr;
}

} // namespace

class WindowFrameworkTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test.
    void initTestCase() { startup::configureApplication(); }
    // Runs after every test, so that instance<> in the next test builds a fresh window.
    void cleanup() { unloadAndDestroyAllWindows(); }

    void misspeltControlNameFailsWhenTheWindowIsBuilt();
    void definitionIsCheckedWhole_data();
    void definitionIsCheckedWhole();
    void labelNamesItsControlToScreenReaders();
    void windowIsAFrameNamedByItsCaption();
    void changeIsAnnouncedAfterTheCaptionThatNamesIt_data();
    void changeIsAnnouncedAfterTheCaptionThatNamesIt();
    void withdrawnAnnouncementLeavesNothingToRead();
    void eachWindowClassHasItsOwnInstance();
    void errorIsReportedOverTheWindowWhoseHandlerFailed();
    void errorBoxFitsTheScreen_data();
    void errorBoxFitsTheScreen();
    void pictureShowsWhatCanBeSeenOfIt_data();
    void pictureShowsWhatCanBeSeenOfIt();
    void unusablePictureFailsWhenTheWindowIsBuilt_data();
    void unusablePictureFailsWhenTheWindowIsBuilt();

private:
    QTemporaryDir m_folder;
};

void WindowFrameworkTest::errorBoxFitsTheScreen_data()
{
    QTest::addColumn<QString>("path");
    // Three kinds of text to wrap: 300 letters with no place to break, twenty repeated folder
    // names, and 200 letters each followed by a combining accent.
    QTest::newRow("a name longer than the screen is wide") << "/tmp/" + QString(300, u'n') + "/a";
    QTest::newRow("a path of many folders")
        << QStringLiteral("/tmp/course-folder").repeated(20) + "/grades.dat";
    QTest::newRow("a name of letters and marks")
        << "/tmp/" + QStringLiteral("e\u0301").repeated(200) + "/a";
}

// A message naming a path wider than the screen is wrapped, not cut off at the screen's edge,
// and reads as it was said.
void WindowFrameworkTest::errorBoxFitsTheScreen()
{
    QFETCH(QString, path);
    const QString message = QStringLiteral("Cannot write to %1: it is in use.").arg(path);
    QRect box;
    QRect screen;
    QString shown;
    // reportError waits inside the box's own event loop, so this zero-delay timer fires while the
    // box is open. It records the box's geometry and text, then closes the box so that reportError
    // can return.
    QTimer::singleShot(0, this, [&] {
        if (auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = dialog->frameGeometry();
            screen = dialog->screen()->availableGeometry();
            shown = dialog->text();
            dialog->close();
        }
    });
    {
        const RealErrorBox realBox;
        runtime::reportError(nullptr, message);
    }
    QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1 x %2 on a screen %3 wide")
                                                  .arg(box.width())
                                                  .arg(box.height())
                                                  .arg(screen.width())));
    // Zero-width spaces (U+200B) may be inserted as break points. Once they are removed, the rest
    // must equal the message exactly.
    QCOMPARE(shown.remove(QChar(0x200B)), message);
}

void WindowFrameworkTest::misspeltControlNameFailsWhenTheWindowIsBuilt()
{
    try {
        frmMisspelt window;
        QFAIL("the window was built");
    } catch (const RuntimeError& error) {
        // The message names the definition's name, frmChecked, and the kind of control asked for,
        // not the C++ class.
        QCOMPARE(error.message(),
                 QStringLiteral("The window frmChecked has no control txtBesdie of the kind "
                                "QLineEdit."));
    }
}

void WindowFrameworkTest::definitionIsCheckedWhole_data()
{
    // An empty failure string means the definition must build without error. Each other row breaks
    // exactly one rule.
    QTest::addColumn<WindowDefinition>("definition");
    QTest::addColumn<QString>("failure");

    const TwipsRect place{120, 120, 735, 495};
    QTest::newRow("sound") << windowOf(soundControls()) << QString();
    QTest::newRow("misspelt frame")
        << soundWindowWith(1, textBox("txtInside", place, 1).inside("Frame2"))
        << "The window frmChecked places txtInside inside Frame2, which is not a frame of the "
           "window.";
    QTest::newRow("a box taken for a frame")
        << soundWindowWith(1, textBox("txtInside", place, 1).inside("txtBeside"))
        << "The window frmChecked places txtInside inside txtBeside, which is not a frame of the "
           "window.";
    QTest::newRow("two controls of one name")
        << soundWindowWith(4, textBox("txtBeside", place, 4))
        << "The window frmChecked has two controls named txtBeside.";
    // A name with an index, written {"txtExam", 1}, appears in messages as txtExam(1).
    QTest::newRow("two items of one index")
        << windowOf({textBox({"txtExam", 1}, place, 0), textBox({"txtExam", 1}, place, 1)})
        << "The window frmChecked has two controls named txtExam(1).";
    QTest::newRow("one tab index twice")
        << soundWindowWith(4, textBox("txtMore", place, 2))
        << "The window frmChecked gives the tab index 2 to both txtBeside and txtMore.";
    QTest::newRow("label naming a misspelt control")
        << soundWindowWith(3, label("Label1", "Score", place, 3).labelFor("txtBesdie"))
        << "The window frmChecked has the label Label1 naming txtBesdie, which is not a control "
           "beside it.";
    // Qt looks for a control's labels among its siblings only.
    QTest::newRow("label naming a control inside a frame")
        << soundWindowWith(3, label("Label1", "Score", place, 3).labelFor("txtInside"))
        << "The window frmChecked has the label Label1 naming txtInside, which is not a control "
           "beside it.";
}

void WindowFrameworkTest::definitionIsCheckedWhole()
{
    QFETCH(WindowDefinition, definition);
    QFETCH(QString, failure);

    QString raised;
    try {
        // Building the window is what checks the definition; raised stays empty when nothing is
        // thrown.
        Window window(definition);
    } catch (const RuntimeError& error) {
        raised = error.message();
    }
    QCOMPARE(raised, failure);
}

void WindowFrameworkTest::labelNamesItsControlToScreenReaders()
{
    Window window(windowOf(soundControls()));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(window.control("txtBeside"));
    // The caption of the label that names the box becomes the box's accessible name.
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Score"));
}

void WindowFrameworkTest::windowIsAFrameNamedByItsCaption()
{
    // instance<> builds the window on first use. Its caption comes from windowOf, which is why the
    // expected name is "Checked".
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&instance<frmTotal>());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Checked"));
}

void WindowFrameworkTest::changeIsAnnouncedAfterTheCaptionThatNamesIt_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("announced");

    QTest::newRow("named by a caption") << "lblTotal"
                                        << "42"
                                        << "Total 42";
    QTest::newRow("named by nothing") << "lblNote"
                                      << "Saved"
                                      << "Saved";
}

void WindowFrameworkTest::changeIsAnnouncedAfterTheCaptionThatNamesIt()
{
    QFETCH(QString, display);
    QFETCH(QString, text);
    QFETCH(QString, announced);

    frmTotal& window = instance<frmTotal>();
    window.QWidget::show();
    QAccessibleInterface* notification = notificationOf(window);
    QVERIFY(notification);
    // Nothing to say while nothing was announced, not even as the window opens.
    QVERIFY(notification->state().invisible);
    window.show(qPrintable(display), qPrintable(text));
    QVERIFY(!notification->state().invisible);
    // The caption of the label naming the display comes first: lblTotal is announced as "Total
    // 42", while lblNote, which no label names, gives just "Saved".
    QCOMPARE(notification->text(QAccessible::Name), announced);
    // It takes no room, so it never changes what the window shows.
    QVERIFY(notification->rect().isEmpty());
}

void WindowFrameworkTest::withdrawnAnnouncementLeavesNothingToRead()
{
    frmTotal& window = instance<frmTotal>();
    window.QWidget::show();
    window.show("lblTotal", "42");
    // Withdrawing both hides the notification and clears its text, so a screen reader finds
    // nothing left to read.
    window.withdraw();
    QAccessibleInterface* notification = notificationOf(window);
    QVERIFY(notification->state().invisible);
    QCOMPARE(notification->text(QAccessible::Name), QString());
}

void WindowFrameworkTest::eachWindowClassHasItsOwnInstance()
{
    show<frmFirst>();
    show<frmSecond>();
    QVERIFY(static_cast<Window*>(&instance<frmFirst>()) !=
            static_cast<Window*>(&instance<frmSecond>()));

    // Closing one by its frame unloads that one only.
    instance<frmSecond>().close();
    destroyUnloadedWindows();
    QVERIFY(!windowExists<frmSecond>());
    QVERIFY(windowExists<frmFirst>());
}

void WindowFrameworkTest::errorIsReportedOverTheWindowWhoseHandlerFailed()
{
    ErrorRecorder errors;
    show<frmFirst>();
    show<frmSecond>();
    // frmSecond is made active, so the expected result proves that the error goes to the window
    // whose handler threw, not to whichever window is active.
    instance<frmSecond>().activateWindow();

    QTest::mouseClick(instance<frmFirst>().control<QPushButton>("cmdFail"), Qt::LeftButton);

    QCOMPARE(errors.messages(), QStringList{QStringLiteral("The first window failed.")});
    QCOMPARE(errors.windows(), QList<QWidget*>{&instance<frmFirst>()});
}

void WindowFrameworkTest::pictureShowsWhatCanBeSeenOfIt_data()
{
    // Twips: 15 to a pixel. The picture is 60 x 40 pixels.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<TwipsRect>("place");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("larger than its window: the window's part")
        << QSize(450, 300) << TwipsRect{0, 0, 1500, 1500} << QSize(30, 20);
    QTest::newRow("smaller than its control: the whole picture")
        << QSize(3000, 1500) << TwipsRect{0, 0, 1500, 1500} << QSize(60, 40);
    QTest::newRow("control smaller than the picture: the control's part")
        << QSize(3000, 1500) << TwipsRect{0, 0, 300, 450} << QSize(20, 30);
    QTest::newRow("placed inside: up to the window's edge")
        << QSize(600, 450) << TwipsRect{300, 150, 1500, 1500} << QSize(20, 20);
}

// The picture at its own size from the control's top-left corner, as Qt's reader decodes the
// whole; only the part that can be seen is kept.
void WindowFrameworkTest::pictureShowsWhatCanBeSeenOfIt()
{
    QFETCH(QSize, window);
    QFETCH(TwipsRect, place);
    QFETCH(QSize, shown);
    const QString path = writePicture(m_folder);
    const Window built(pictureWindow(window.width(), window.height(), path, place));
    const QImage seen = built.control<QLabel>("Image1")->pixmap().toImage();
    QCOMPARE(seen.size(), shown);
    // The shown pixels must equal the top-left part of the decoded file, so the picture is
    // cropped, never scaled.
    QCOMPARE(seen.convertToFormat(QImage::Format_RGB32),
             QImage(path).convertToFormat(QImage::Format_RGB32).copy(QRect(QPoint(), shown)));
}

void WindowFrameworkTest::unusablePictureFailsWhenTheWindowIsBuilt_data()
{
    // An empty array means no file is written at all.
    QTest::addColumn<QByteArray>("bytes"); // the file's bytes; none: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << messageText("window picture that does not exist");
    QTest::newRow("not a picture")
        << QByteArray("Doe, Pat\r\n") << messageText("window picture that is not a picture");
}

void WindowFrameworkTest::unusablePictureFailsWhenTheWindowIsBuilt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_folder.filePath(QStringLiteral("unusable.jpg"));
    // Removes whatever an earlier row left behind, so the "missing" row really has no file.
    QFile::remove(path);
    if (!bytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString raised;
    try {
        const Window built(pictureWindow(3000, 1500, path, {0, 0, 1500, 1500}));
    } catch (const RuntimeError& error) {
        raised = error.message();
    }
    // The expected text holds a %1 that is filled with the picture's path.
    QCOMPARE(raised, message.arg(path));
}

QTEST_MAIN(WindowFrameworkTest)
#include "WindowFrameworkTest.moc"
