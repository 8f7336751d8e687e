// Lines written by the old single-byte platform, in Windows-1252, read back as the characters
// they stood for. Only 0x80 ... 0x9F differ from Latin-1, so each of those bytes has its own
// row, the five that Windows-1252 leaves undefined included (they keep their control-character
// meaning, U+0081 and so on).

#include "tests/support/ReadGrades.h"
#include "tests/support/TemporaryDriveA.h"

#include <QTest>

class LineDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void readsEachWindows1252Byte_data();
    void readsEachWindows1252Byte();
};

void LineDecoderTest::readsEachWindows1252Byte_data()
{
    QTest::addColumn<char>("byte");
    QTest::addColumn<QString>("character");

    const struct {
        unsigned char byte;
        const char* name;
        char16_t character;
    } table[] = {
        {0x80, "euro sign", u'€'},
        {0x81, "undefined 0x81", u'\u0081'},
        {0x82, "single low-9 quotation mark", u'‚'},
        {0x83, "f with hook", u'ƒ'},
        {0x84, "double low-9 quotation mark", u'„'},
        {0x85, "horizontal ellipsis", u'…'},
        {0x86, "dagger", u'†'},
        {0x87, "double dagger", u'‡'},
        {0x88, "modifier circumflex", u'ˆ'},
        {0x89, "per mille sign", u'‰'},
        {0x8A, "S with caron", u'Š'},
        {0x8B, "single left-pointing angle quotation mark", u'‹'},
        {0x8C, "ligature OE", u'Œ'},
        {0x8D, "undefined 0x8D", u'\u008D'},
        {0x8E, "Z with caron", u'Ž'},
        {0x8F, "undefined 0x8F", u'\u008F'},
        {0x90, "undefined 0x90", u'\u0090'},
        {0x91, "left single quotation mark", u'‘'},
        {0x92, "right single quotation mark", u'’'},
        {0x93, "left double quotation mark", u'“'},
        {0x94, "right double quotation mark", u'”'},
        {0x95, "bullet", u'•'},
        {0x96, "en dash", u'–'},
        {0x97, "em dash", u'—'},
        {0x98, "small tilde", u'˜'},
        {0x99, "trade mark sign", u'™'},
        {0x9A, "s with caron", u'š'},
        {0x9B, "single right-pointing angle quotation mark", u'›'},
        {0x9C, "ligature oe", u'œ'},
        {0x9D, "undefined 0x9D", u'\u009D'},
        {0x9E, "z with caron", u'ž'},
        {0x9F, "Y with diaeresis", u'Ÿ'},
    };
    for (const auto& row : table) {
        QTest::addRow("0x%02X %s", row.byte, row.name)
            << char(row.byte) << QString(QChar(row.character));
    }
}

void LineDecoderTest::readsEachWindows1252Byte()
{
    QFETCH(char, byte);
    QFETCH(QString, character);

    const TemporaryDriveA drive;
    // "Ren<byte> 1","B": not valid UTF-8, so the whole line is read as Windows-1252.
    drive.writeGradesBytes(QByteArray("\"Ren") + byte + QByteArray(" 1\",\"B\"\r\n"));

    const QList<records::GradeRecord> read = readAllGrades();
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().name, "Ren" + character + " 1");
    QCOMPARE(read.first().letter, QStringLiteral("B"));
}

QTEST_GUILESS_MAIN(LineDecoderTest)
#include "LineDecoderTest.moc"
