// The grades file's lines as the reader cuts them from its pieces: where a line ends (LF, CR,
// any run of CRs with or without an LF), a line too long for any record handed on in pieces
// before its end arrives, never splitting a UTF-8 character, and long inputs given byte by byte
// cut as they are given whole.

#include "records/LineSplitter.h"

#include <QTest>

namespace {

// One output of the splitter: its bytes without the line end, and whole set to true for a complete
// line or false for a piece of a line longer than the longest.
struct Cut {
    QByteArray bytes;
    bool whole;
    // The defaulted equality lets QCOMPARE compare whole lists of cuts.
    friend bool operator==(const Cut&, const Cut&) = default;
};
using Cuts = QList<Cut>;

// Feeds input to a splitter in chunks of pieceSize bytes, with the last chunk shorter, and drains
// every ready line after each feed. It then calls finish() and drains once more, so a line without
// an end still comes out. pieceSize must be positive, or the loop never advances.
Cuts split(const QByteArray& input, qsizetype longest, qsizetype pieceSize)
{
    records::LineSplitter splitter(longest);
    Cuts cuts;
    const auto takeAll = [&] {
        while (const auto line = splitter.nextLine())
            cuts.append({line->bytes.toByteArray(), line->whole});
    };
    for (qsizetype at = 0; at < input.size(); at += pieceSize) {
        splitter.feed(QByteArrayView(input).sliced(at, qMin(pieceSize, input.size() - at)));
        takeAll();
    }
    splitter.finish();
    takeAll();
    return cuts;
}

Cut whole(const QByteArray& bytes)
{
    return {bytes, true};
}

Cut piece(const QByteArray& bytes)
{
    return {bytes, false};
}

} // namespace

Q_DECLARE_METATYPE(Cuts)

namespace QTest {
// On a failed QCOMPARE each cut prints as line or piece with its bytes percent-encoded, so CR, LF
// and non-ASCII bytes stay readable. QTest frees the qstrdup copy.
template <>
char* toString(const Cut& cut)
{
    return qstrdup(
        QByteArray((cut.whole ? "line " : "piece ") + cut.bytes.toPercentEncoding()).constData());
}
} // namespace QTest

class LineSplitterTest : public QObject {
    Q_OBJECT

private slots:
    void cutsLines_data();
    void cutsLines();
    void handsOnAPieceOfALongLineBeforeItsEnd();
    void longInputsCutAlikeHoweverRead_data();
    void longInputsCutAlikeHoweverRead();
};

void LineSplitterTest::cutsLines_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<Cuts>("expected");

    // 64 is longer than every line in the rows that use it, so only line ends decide the cuts.
    const qsizetype roomy = 64;
    QTest::newRow("CR LF and LF") << QByteArray("ab\r\ncd\nef") << roomy
                                  << Cuts{whole("ab"), whole("cd"), whole("ef")};
    QTest::newRow("a lone CR ends its line")
        << QByteArray("\"Ann\",\"A\"\r\"Bob\",\"B\"\r\n") << roomy
        << Cuts{whole("\"Ann\",\"A\""), whole("\"Bob\",\"B\"")};
    QTest::newRow("a run of CRs before LF is one line end")
        << QByteArray("\"Cid\",\"C\"\r\r\n\"Dee\",\"D\"\r\r\r\n") << roomy
        << Cuts{whole("\"Cid\",\"C\""), whole("\"Dee\",\"D\"")};
    QTest::newRow("CRs alone, last one at the end")
        << QByteArray("ab\rcd\r\r") << roomy << Cuts{whole("ab"), whole("cd")};
    QTest::newRow("LF then CR: an empty line between")
        << QByteArray("ab\n\rcd") << roomy << Cuts{whole("ab"), whole(""), whole("cd")};
    QTest::newRow("empty lines are lines")
        << QByteArray("\r\n\nab\r\n") << roomy << Cuts{whole(""), whole(""), whole("ab")};
    QTest::newRow("only line ends of one line")
        << QByteArray("\r\r\r\n") << roomy << Cuts{whole("")};
    QTest::newRow("a line exactly the longest is whole")
        << QByteArray("12345678\r\n9") << qsizetype(8) << Cuts{whole("12345678"), whole("9")};
    // Read byte by byte, the eighth byte arrives before its CR. The splitter must wait rather than
    // hand on a piece, because the line may still end right there.
    QTest::newRow("exactly the longest, its CR coming later")
        << QByteArray("12345678\r") << qsizetype(8) << Cuts{whole("12345678")};
    // Nine bytes exceed 8. The first 8 go out as a piece, the ninth follows as a piece of the same
    // line, and the next line comes out whole.
    QTest::newRow("one byte over the longest") << QByteArray("123456789\r\nab") << qsizetype(8)
                                               << Cuts{piece("12345678"), piece("9"), whole("ab")};
    QTest::newRow("over-long line without a line end")
        << QByteArray("1234567890123456789") << qsizetype(8)
        << Cuts{piece("12345678"), piece("90123456"), piece("789")};
    // Both parts of this 15-byte line are pieces, so a reader never takes the tail Lo","A" for a
    // record of its own.
    QTest::newRow("a record shape at the end of a long line is no record")
        << QByteArray("\"Xavier Lo\",\"A\"\r\n") << qsizetype(8)
        << Cuts{piece("\"Xavier "), piece("Lo\",\"A\"")};
    // é is C3 A9, € E2 82 AC, 😀 F0 9F 98 80: a piece ends before the character it would split.
    QTest::newRow("never inside a UTF-8 character")
        << QByteArray("1234567\xc3\xa9z\n123456\xe2\x82\xac\n12345\xf0\x9f\x98\x80z")
        << qsizetype(8)
        << Cuts{piece("1234567"),      piece("\xc3\xa9z"), piece("123456"),
                piece("\xe2\x82\xac"), piece("12345"),     piece("\xf0\x9f\x98\x80z")};
    // With no UTF-8 character to keep together, the cut falls at exactly 8 bytes.
    QTest::newRow("bytes that are no UTF-8 are cut at the longest")
        << QByteArray("1234\x80\x80\x80\x80\x80\x80") << qsizetype(8)
        << Cuts{piece("1234\x80\x80\x80\x80"), piece("\x80\x80")};
}

void LineSplitterTest::cutsLines()
{
    QFETCH(QByteArray, input);
    QFETCH(qsizetype, longest);
    QFETCH(Cuts, expected);

    // However the file happens to be read: the same lines.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(2), qsizetype(3), input.size()}) {
        // Chunks of 1, 2 and 3 bytes, and the whole input at once, put chunk edges inside line
        // ends and characters. Every one of these must give the same cuts.
        QCOMPARE(split(input, longest, pieceSize), expected);
    }
}

void LineSplitterTest::handsOnAPieceOfALongLineBeforeItsEnd()
{
    // A line with no end in sight is never held whole: as soon as it is longer than the
    // longest, its first piece is handed on, so memory never holds more than that.
    records::LineSplitter splitter(records::longestLine);
    // Exactly longestLine bytes could still be a whole line if a line end came next, so nothing is
    // handed on yet.
    const QByteArray bytes(records::longestLine, 'x');
    splitter.feed(bytes);
    QVERIFY(!splitter.nextLine());
    // One more byte proves the line is too long. Its first longestLine bytes go out as a piece,
    // and y stays held until more bytes arrive or finish is called.
    splitter.feed("y");
    const auto first = splitter.nextLine();
    QVERIFY(first);
    QCOMPARE(first->bytes, bytes);
    QVERIFY(!first->whole);
    QVERIFY(!splitter.nextLine());
}

void LineSplitterTest::longInputsCutAlikeHoweverRead_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qsizetype>("longest");
    QTest::addColumn<qsizetype>("pieceSize");

    // The rows mix a longest of 4096 with records::longestLine, and feed either byte by byte or in
    // large chunks, over inputs of up to hundreds of thousands of bytes.
    const qsizetype longest = 4096;
    const QByteArray longLine(400'000, 'x');
    QTest::newRow("a long line, byte by byte") << longLine << longest << qsizetype(1);
    QTest::newRow("a long line, in pieces") << longLine + "\r\n"
                                            << records::longestLine << qsizetype(65'536);
    QTest::newRow("lines just under the longest, byte by byte")
        << (QByteArray(longest - 1, 'x') + "\r\n").repeated(50) << longest << qsizetype(1);
    QTest::newRow("many short lines") << QByteArray("\"Ann\",\"A\"\r\n").repeated(20'000)
                                      << records::longestLine << qsizetype(4096);
    QTest::newRow("a long run of CRs, byte by byte")
        << "ab" + QByteArray(200'000, '\r') + "\ncd" << longest << qsizetype(1);
}

// The split in the given chunks must match the split of the whole input, and no cut may exceed
// longest. The cuts joined must equal the input with every CR and LF removed, so no byte is lost
// or repeated.
void LineSplitterTest::longInputsCutAlikeHoweverRead()
{
    QFETCH(QByteArray, input);
    QFETCH(qsizetype, longest);
    QFETCH(qsizetype, pieceSize);

    const Cuts cuts = split(input, longest, pieceSize);
    QVERIFY(!cuts.isEmpty());
    QCOMPARE(cuts, split(input, longest, input.size()));
    QByteArray joined;
    for (const Cut& cut : cuts) {
        QVERIFY(cut.bytes.size() <= longest);
        joined += cut.bytes;
    }
    QByteArray withoutLineEnds = input;
    // For the row of 200,000 CRs this leaves abcd, the same as the joined cuts ab and cd.
    withoutLineEnds.replace('\r', QByteArray()).replace('\n', QByteArray());
    QCOMPARE(joined, withoutLineEnds);
}

QTEST_GUILESS_MAIN(LineSplitterTest)
#include "LineSplitterTest.moc"
