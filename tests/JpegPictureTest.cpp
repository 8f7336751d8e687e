// Pictures decoded straight through the JPEG library: the top-left part asked for, pixel for pixel
// as Qt's own JPEG reader makes it, and a plain error for what is not a picture.

#include "runtime/forms/JpegPicture.h"
#include "runtime/RuntimeError.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using runtime::loadJpegPicture;

class JpegPictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void topLeftPartIsDecodedAsQtDecodesIt_data();
    void topLeftPartIsDecodedAsQtDecodesIt();
    void unreadablePictureIsAnError_data();
    void unreadablePictureIsAnError();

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

QTEST_MAIN(JpegPictureTest)
#include "JpegPictureTest.moc"
