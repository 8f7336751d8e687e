// Pictures decoded straight through the JPEG library: the top-left part asked for, pixel for pixel
// as Qt's own JPEG reader makes it, and a plain error for what is not a picture; and pictures
// decoded ahead of their window: the part the window can show, taken by the window it was
// decoded for, errors and all.

#include "runtime/forms/JpegPicture.h"
#include "runtime/RuntimeError.h"
#include "runtime/forms/PicturesAhead.h"
#include "runtime/forms/Window.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using runtime::loadJpegPicture;

class JpegPictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void topLeftPartIsDecodedAsQtDecodesIt_data();
    void topLeftPartIsDecodedAsQtDecodesIt();
    void builtInPictureIsReadWhereItLies_data();
    void builtInPictureIsReadWhereItLies();
    void unreadablePictureIsAnError_data();
    void unreadablePictureIsAnError();
    void seenPartIsWhatTheWindowCanShow_data();
    void seenPartIsWhatTheWindowCanShow();
    void pictureDecodedAheadIsTakenByItsWindow();
    void errorDecodingAheadIsRaisedWhenTheWindowIsBuilt();
    void windowShowsThePictureDecodedAheadForIt();
    void pictureIsDecodedWhenNoThreadCanBeHad();

private:
    QTemporaryDir m_folder;
    QString m_picture; // 50 x 40, four coloured quarters and a diagonal
};

void JpegPictureTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QImage image(50, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 25, 20, Qt::red);
    painter.fillRect(25, 0, 25, 20, Qt::green);
    painter.fillRect(0, 20, 25, 20, Qt::blue);
    painter.fillRect(25, 20, 25, 20, Qt::yellow);
    painter.drawLine(0, 0, 49, 39);
    painter.end();
    m_picture = m_folder.filePath(QStringLiteral("quarters.jpg"));
    QVERIFY(image.save(m_picture, "JPEG", 90));
}

void JpegPictureTest::topLeftPartIsDecodedAsQtDecodesIt_data()
{
    QTest::addColumn<QSize>("largest");
    QTest::addColumn<QSize>("decoded");

    QTest::newRow("part narrower and lower") << QSize(21, 13) << QSize(21, 13);
    QTest::newRow("part of the width, all rows") << QSize(33, 40) << QSize(33, 40);
    QTest::newRow("all columns, first rows") << QSize(50, 7) << QSize(50, 7);
    QTest::newRow("exactly the picture") << QSize(50, 40) << QSize(50, 40);
    QTest::newRow("room for more than the picture") << QSize(800, 600) << QSize(50, 40);
    QTest::newRow("one pixel") << QSize(1, 1) << QSize(1, 1);
    // Colours are smoothed with the next column: a cut at a block edge, or at an even column,
    // must not change the last column kept.
    QTest::newRow("first column") << QSize(1, 40) << QSize(1, 40);
    QTest::newRow("one block") << QSize(16, 40) << QSize(16, 40);
    QTest::newRow("an even width") << QSize(20, 40) << QSize(20, 40);
    QTest::newRow("two blocks") << QSize(32, 17) << QSize(32, 17);
}

void JpegPictureTest::topLeftPartIsDecodedAsQtDecodesIt()
{
    QFETCH(QSize, largest);
    QFETCH(QSize, decoded);

    const QImage picture = loadJpegPicture(m_picture, largest);
    QCOMPARE(picture.size(), decoded);
    const QImage reference = QImage(m_picture).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             reference.copy(QRect(QPoint(0, 0), decoded)));
}

void JpegPictureTest::builtInPictureIsReadWhereItLies_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("source"); // in the source tree
    QTest::addColumn<bool>("stored");    // as it is, not compressed
    QTest::newRow("stored as it is") << ":/assets/cover.jpg"
                                     << "assets/cover.jpg" << true;
    // Not a picture, but bytes that rcc compresses: they are handed over all the same.
    QTest::newRow("compressed") << ":/compressed/assets/CREDITS.md"
                                << "assets/CREDITS.md" << false;
}

// A picture built into the program gives its own bytes; one stored as it is (as JPEG pictures
// are) is not copied.
void JpegPictureTest::builtInPictureIsReadWhereItLies()
{
    QFETCH(QString, resource);
    QFETCH(QString, source);
    QFETCH(bool, stored);
    const QResource builtIn(resource);
    QVERIFY(builtIn.isValid());
    QCOMPARE(builtIn.compressionAlgorithm() == QResource::NoCompression, stored);

    QFile original(QStringLiteral(VANTELLE_SOURCE_DIR "/") + source);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = runtime::readPicture(resource);
    QCOMPARE(bytes, original.readAll());
    if (stored)
        QCOMPARE(static_cast<const void*>(bytes.constData()), builtIn.data());
}

void JpegPictureTest::unreadablePictureIsAnError_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QByteArray() << QStringLiteral("cannot be read: No such file");
    QTest::newRow("empty file") << QByteArray("", 0)
                                << QStringLiteral("cannot be shown: Empty input file");
    QTest::newRow("a PNG picture")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
        << QStringLiteral("cannot be shown: Not a JPEG file: starts with 0x89 0x50");
}

void JpegPictureTest::unreadablePictureIsAnError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = m_folder.filePath(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()));
    if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    try {
        loadJpegPicture(path, QSize(10, 10));
        QFAIL("no error raised");
    } catch (const runtime::RuntimeError& error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("The picture %1 %2").arg(path, reason)),
                 qPrintable(error.message()));
    }
    // Nothing to show: nothing is read.
    QVERIFY(loadJpegPicture(path, QSize(0, 10)).isNull());
}

// A window of `client` pixels holding one picture at `place` (in pixels).
static runtime::WindowDefinition pictureWindow(const QString& picture, QSize client, QRect place)
{
    const int twips = runtime::twipsPerPixel;
    runtime::WindowDefinition window{QStringLiteral("frmPicture"),
                                     QStringLiteral("Picture"),
                                     client.width() * twips,
                                     client.height() * twips,
                                     std::nullopt,
                                     {}};
    window.controls.push_back(runtime::picture("Image1", "",
                                               {place.left() * twips, place.top() * twips,
                                                place.width() * twips, place.height() * twips}));
    window.controls.back().picture = picture;
    return window;
}

void JpegPictureTest::seenPartIsWhatTheWindowCanShow_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QSize>("seen");

    QTest::newRow("the cover: larger than its window")
        << QSize(565, 356) << QRect(0, 0, 800, 632) << QSize(565, 356);
    QTest::newRow("inside the window")
        << QSize(565, 356) << QRect(10, 20, 100, 50) << QSize(100, 50);
    QTest::newRow("cut by the window's right and bottom edges")
        << QSize(565, 356) << QRect(500, 300, 100, 100) << QSize(65, 56);
    QTest::newRow("past the window's edge")
        << QSize(565, 356) << QRect(600, 0, 100, 100) << QSize(-35, 100);
}

void JpegPictureTest::seenPartIsWhatTheWindowCanShow()
{
    QFETCH(QSize, client);
    QFETCH(QRect, place);
    QFETCH(QSize, seen);

    const runtime::WindowDefinition window = pictureWindow(m_picture, client, place);
    QCOMPARE(runtime::seenPictureSize(window, window.controls.front()), seen);
}

void JpegPictureTest::pictureDecodedAheadIsTakenByItsWindow()
{
    const runtime::WindowDefinition small =
        pictureWindow(m_picture, QSize(21, 13), QRect(0, 0, 50, 40));
    const runtime::WindowDefinition large =
        pictureWindow(m_picture, QSize(60, 60), QRect(0, 0, 50, 40));
    runtime::decodePicturesAhead(small);
    // Another window with the same picture is not given the part decoded for the first.
    QCOMPARE(runtime::seenPicture(large, large.controls.front()).size(), QSize(50, 40));
    const QImage ahead = runtime::seenPicture(small, small.controls.front());
    QCOMPARE(ahead.size(), QSize(21, 13));
    QCOMPARE(ahead, loadJpegPicture(m_picture, QSize(21, 13)));
    // Taken once: the next window of that kind decodes its own.
    QCOMPARE(runtime::seenPicture(small, small.controls.front()), ahead);
}

void JpegPictureTest::errorDecodingAheadIsRaisedWhenTheWindowIsBuilt()
{
    const QString notAPicture = m_folder.filePath(QStringLiteral("text.jpg"));
    QFile file(notAPicture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    file.close();
    const QString missing = m_folder.filePath(QStringLiteral("missing.jpg"));

    for (const QString& picture : {notAPicture, missing}) {
        const runtime::WindowDefinition window =
            pictureWindow(picture, QSize(20, 20), QRect(0, 0, 20, 20));
        runtime::decodePicturesAhead(window); // raises nothing before the window is built
        QVERIFY_THROWS_EXCEPTION(runtime::RuntimeError,
                                 runtime::seenPicture(window, window.controls.front()));
    }
}

namespace {

class PictureWindow : public runtime::Window {
public:
    explicit PictureWindow(const runtime::WindowDefinition& definition) : Window(definition) {}
};

} // namespace

// The window takes the part decoded ahead for it rather than decoding its picture again: here
// the picture's file is gone by the time the window is built.
void JpegPictureTest::windowShowsThePictureDecodedAheadForIt()
{
    const QString picture = m_folder.filePath(QStringLiteral("ahead.jpg"));
    QVERIFY(QFile::copy(m_picture, picture));
    const runtime::WindowDefinition definition =
        pictureWindow(picture, QSize(40, 30), QRect(0, 0, 50, 40));
    runtime::decodePicturesAhead(definition);
    QVERIFY(QFile::remove(picture));

    const PictureWindow window(definition);
    const auto* image = window.findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->pixmap().toImage(), loadJpegPicture(m_picture, QSize(40, 30)));
}

// A session at its limit of processes has no thread to spare: the picture is then decoded when
// the window is built, and the program goes on. Root is never refused a thread, so as root the
// limit is tried on the user nobody.
void JpegPictureTest::pictureIsDecodedWhenNoThreadCanBeHad()
{
    // In /tmp, which every user may enter, whatever TMPDIR says.
    QTemporaryDir shared(QStringLiteral("/tmp/vantelle-picture-XXXXXX"));
    QVERIFY(shared.isValid());
    const QString picture = shared.filePath(QStringLiteral("picture.jpg"));
    QVERIFY(QFile::copy(m_picture, picture));
    QVERIFY(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    QVERIFY(QFile::setPermissions(picture, QFile::ReadOwner | QFile::ReadOther));
    const runtime::WindowDefinition definition =
        pictureWindow(picture, QSize(40, 30), QRect(0, 0, 50, 40));
    const QImage expected = loadJpegPicture(picture, QSize(40, 30));

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        alarm(20); // a child that hangs fails the test instead of holding it up
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        const rlimit oneProcess{1, 1};
        if (setrlimit(RLIMIT_NPROC, &oneProcess) != 0)
            _exit(4);
        try {
            std::thread([] {}).join();
            _exit(5); // the limit did not bite
        } catch (const std::system_error&) {
        }
        try {
            runtime::decodePicturesAhead(definition);
            _exit(runtime::seenPicture(definition, definition.controls.front()) == expected ? 0
                                                                                            : 6);
        } catch (...) {
            _exit(7);
        }
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status), "the child was ended by a signal (20 s alarm: it hung)");
    // 3, 4, 5: the limit could not be set; 6: a wrong picture; 7: an error escaped.
    QCOMPARE(WEXITSTATUS(status), 0);
}

QTEST_MAIN(JpegPictureTest)
#include "JpegPictureTest.moc"
