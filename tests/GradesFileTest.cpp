// The grades file: exact record bytes, reading back what was written (and what the old
// single-byte platform wrote), appends that never lose or damage a record, and paths that
// are not a usable file.

#include "records/GradesFile.h"
#include "records/GradesReader.h"
#include "records/RecordFormat.h"
#include "runtime/RuntimeError.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/MessageTable.h"
#include "tests/support/ReadGrades.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryDriveA.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>

using records::GradeRecord;
using Records = QList<GradeRecord>;
Q_DECLARE_METATYPE(Records)

namespace QTest {
template <>
char* toString(const GradeRecord& record)
{
    return qstrdup(qPrintable(QStringLiteral("{\"%1\", \"%2\"}").arg(record.name, record.letter)));
}
} // namespace QTest

class GradesFileTest : public QObject {
    Q_OBJECT

private slots:
    void writesTheExactRecordBytes_data();
    void writesTheExactRecordBytes();
    void readsBackWhatWasWritten();
    void appendingToAnAbsentFileCreatesIt();
    void linkToANameBesideItIsFollowed();
    void folderThatCannotBeListedIsUsed();
    void readsLinesAsWritten_data();
    void readsLinesAsWritten();
    void readingAMissingFileNamesIt();
    void appendToAMissingDiskNamesItsFolder();
    void appendEndsAnUnfinishedLastLine_data();
    void appendEndsAnUnfinishedLastLine();
    void writeOnlyFileIsNeverJoinedTo_data();
    void writeOnlyFileIsNeverJoinedTo();
    void onlyARegularFileIsUsed_data();
    void onlyARegularFileIsUsed();
    void readerSeesTheFileAsItWasWhenOpened();
    void readerReadsAsItGoesNotAllAtOnce();
};

void GradesFileTest::writesTheExactRecordBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty name and E") << ""
                                      << "E" << QByteArray::fromHex("22222c2245220d0a");
    QTest::newRow("plain") << "Ann Lee"
                           << "A" << QByteArray("\"Ann Lee\",\"A\"\r\n");
    QTest::newRow("comma inside quotes") << "Doe, Pat"
                                         << "B" << QByteArray("\"Doe, Pat\",\"B\"\r\n");
    QTest::newRow("blanks kept") << "  Kim  "
                                 << "C" << QByteArray("\"  Kim  \",\"C\"\r\n");
    QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("Zoë Ñúñez") << "D"
                                        << QByteArray("\"Zo\xc3\xab \xc3\x91\xc3\xba\xc3\xb1"
                                                      "ez\",\"D\"\r\n");
    QTest::newRow("line breaks become blanks") << "Ann\r\nLee\nX"
                                               << "A" << QByteArray("\"Ann  Lee X\",\"A\"\r\n");
    // A line holding a NUL byte would never read back as a record.
    QTest::newRow("NUL character becomes a blank") << "An" + QString(QChar(0)) + "n"
                                                   << "B" << QByteArray("\"An n\",\"B\"\r\n");
}

void GradesFileTest::writesTheExactRecordBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, letter);
    QFETCH(QByteArray, bytes);

    const TemporaryDriveA drive;
    records::appendGradeRecord(records::gradesFilePath, {name, letter});
    QCOMPARE(drive.gradesBytes(), bytes);
}

void GradesFileTest::readsBackWhatWasWritten()
{
    const TemporaryDriveA drive;
    const Records written = {
        {"Doe, Pat", "A"},
        {"  padded  ", "B"},
        {"Say \"hi\", there", "C"},
        {"\",\"", "D"},
        {QString::fromUtf8("Zoë Ñúñez 李"), "E"},
        {"", "E"},
    };
    for (const GradeRecord& record : written)
        records::appendGradeRecord(records::gradesFilePath, record);
    QCOMPARE(readAllGrades(), written);
}

void GradesFileTest::appendingToAnAbsentFileCreatesIt()
{
    const TemporaryDriveA drive;
    QVERIFY(!QFile::exists(drive.gradesFile()));
    records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Ann\",\"A\"\r\n"));
    QCOMPARE(QFile::permissions(drive.gradesFile()) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

// A drive folder the user may pass through and write but not list (mode 0300): the grades file
// is made, appended to and read there all the same. Root may list any folder, so when the test
// runs as root the folder is the other user's, who does the work.
void GradesFileTest::folderThatCannotBeListedIsUsed()
{
    const TemporaryDriveA drive;
    const QByteArray folder = QFile::encodeName(drive.folder());
    if (anotherUser::isAvailable())
        anotherUser::give(drive.folder());
    QCOMPARE(::chmod(folder.constData(), 0300), 0);
    const QString said = anotherUser::runWithoutRootPowers([] {
        QStringList names;
        try {
            records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
            records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});
            for (const GradeRecord& record : readAllGrades())
                names.append(record.name);
        } catch (const runtime::RuntimeError& error) {
            return error.message();
        }
        return names.join(u',');
    });
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    QCOMPARE(said, QStringLiteral("Ann,Bo"));
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"\r\n"));
}

// The user's own grades file kept under another name in the same folder, reached by a link
// that names it alone.
void GradesFileTest::linkToANameBesideItIsFollowed()
{
    const TemporaryDriveA drive;
    const QString kept = drive.folder() + QStringLiteral("/kept.dat");
    {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("\"Ann\",\"A\"\r\n"), 11);
    }
    QVERIFY(QFile::link(QStringLiteral("kept.dat"), drive.gradesFile()));
    records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});
    QCOMPARE(readAllGrades(), (Records{{"Ann", "A"}, {"Bo", "B"}}));
    QVERIFY(QFileInfo(drive.gradesFile()).isSymLink());
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"\r\n"));
}

void GradesFileTest::readsLinesAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Records>("expected");

    QTest::newRow("zero-byte file") << QByteArray() << Records{};
    QTest::newRow("CR LF lines") << QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"\r\n")
                                 << Records{{"Ann", "A"}, {"Bo", "B"}};
    QTest::newRow("LF lines") << QByteArray("\"Ann\",\"A\"\n\"Bo\",\"B\"\n")
                              << Records{{"Ann", "A"}, {"Bo", "B"}};
    QTest::newRow("last line without a line end")
        << QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"") << Records{{"Ann", "A"}, {"Bo", "B"}};
    QTest::newRow("Windows-1252 line among UTF-8 lines")
        << QByteArray("\"Jos\xe9 \x80\",\"B\"\r\n\"Zo\xc3\xab\",\"C\"\r\n")
        << Records{{QString::fromUtf8("José €"), "B"}, {QString::fromUtf8("Zoë"), "C"}};
    // Saved by an editor that marks UTF-8 files; the mark is not part of the first name.
    QTest::newRow("byte-order mark at the start")
        << QByteArray("\xEF\xBB\xBF\"Zo\xc3\xab\",\"A\"\r\n\"Bo\",\"B\"\r\n")
        << Records{{QString::fromUtf8("Zoë"), "A"}, {"Bo", "B"}};
    QTest::newRow("byte-order mark before a Windows-1252 line")
        << QByteArray("\xEF\xBB\xBF\"Jos\xe9\",\"B\"\r\n")
        << Records{{QString::fromUtf8("José"), "B"}};
    QTest::newRow("line that is not a record is kept whole")
        << QByteArray("garbage, here\r\n\"Ann\",\"A\"\r\n")
        << Records{{"garbage, here", ""}, {"Ann", "A"}};
    QTest::newRow("empty line is kept")
        << QByteArray("\r\n\"Ann\",\"A\"\r\n") << Records{{"", ""}, {"Ann", "A"}};
    QTest::newRow("quote inside the name")
        << QByteArray("\"6\" Pat\",\"A\"\r\n") << Records{{"6\" Pat", "A"}};
    QTest::newRow("line ending in \",\" is kept whole and ends there")
        << QByteArray("\"Alice\",\"\r\n\"Bob\",\"B\"\r\n\"Carol\",\"C\"\r\n")
        << Records{{"\"Alice\",\"", ""}, {"Bob", "B"}, {"Carol", "C"}};
    QTest::newRow("only \"a\",\" without a line end")
        << QByteArray("\"a\",\"") << Records{{"\"a\",\"", ""}};
    // A power cut can leave what was written after the last sync as NUL bytes: such a line
    // is what is left of a record, never a student's grade.
    const QByteArray nuls(4, '\0');
    const QString nulText(4, QChar(0));
    QTest::newRow("name of NUL bytes is not a record")
        << QByteArray("\"Ann\",\"A\"\r\n\"" + nuls + "\",\"B\"\r\n\"Bo\",\"B\"\r\n")
        << Records{{"Ann", "A"}, {"\"" + nulText + "\",\"B\"", ""}, {"Bo", "B"}};
    QTest::newRow("line of NUL bytes is not a record")
        << QByteArray(nuls + nuls + "\r\n\"Bo\",\"B\"\r\n")
        << Records{{nulText + nulText, ""}, {"Bo", "B"}};
    QTest::newRow("one NUL byte in a record-shaped line")
        << QByteArray("\"Jo\0\",\"C\"\r\n", 11)
        << Records{{QString("\"Jo") + QChar(0) + "\",\"C\"", ""}};
    QTest::newRow("NUL bytes in a Windows-1252 line")
        << QByteArray("\"Jos\xe9" + nuls + "\",\"D\"\r\n")
        << Records{{QString::fromUtf8("\"José") + nulText + "\",\"D\"", ""}};
    QTest::newRow("record cut short, then a whole one")
        << QByteArray("\"Xavier Lo\r\n\"Bo\",\"B\"\r\n")
        << Records{{"\"Xavier Lo", ""}, {"Bo", "B"}};
    // A name of 32,767 characters of three bytes each, the longest the window takes.
    const QByteArray longName = QByteArray("\xe2\x82\xac").repeated(32'767);
    QTest::newRow("line longer than a read piece")
        << QByteArray("\"" + longName + "\",\"A\"\r\n\"Bo\",\"B\"\r\n")
        << Records{{QString::fromUtf8(longName), "A"}, {"Bo", "B"}};
    // The writer never leaves a CR inside a line, so a stray one ends its line.
    QTest::newRow("a lone CR between two records")
        << QByteArray("\"Ann\",\"A\"\r\"Bob\",\"B\"\r\n") << Records{{"Ann", "A"}, {"Bob", "B"}};
    QTest::newRow("a run of CRs before LF")
        << QByteArray("\"Cid\",\"C\"\r\r\n\"Dee\",\"D\"\r\r\r\n")
        << Records{{"Cid", "C"}, {"Dee", "D"}};
    QTest::newRow("CR alone as every line end")
        << QByteArray("\"Ann\",\"A\"\r\"Bob\",\"B\"\r") << Records{{"Ann", "A"}, {"Bob", "B"}};
    QTest::newRow("a run of CRs across two read pieces")
        << QByteArray("\"" + QByteArray(65'535 - 6, 'f') + "\",\"A\"\r\r\r\n\"Bo\",\"B\"")
        << Records{{QString(65'535 - 6, u'f'), "A"}, {"Bo", "B"}};
    // Longer than any record: handed on in pieces, each a name with no letter, so that one
    // line never fills the memory; the pieces print one after another.
    const QByteArray overLong = "\"" + QByteArray(300'000, 'x') + "\",\"A\"";
    QTest::newRow("a line longer than any record comes in pieces")
        << overLong + "\r\n\"Bo\",\"B\"\r\n"
        << Records{{QString::fromLatin1(overLong.left(131'072)), ""},
                   {QString::fromLatin1(overLong.mid(131'072, 131'072)), ""},
                   {QString::fromLatin1(overLong.mid(262'144)), ""},
                   {"Bo", "B"}};
    // A byte-order mark inside a line is one of its characters, wherever the line is cut.
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray beforeBom = "\"" + QByteArray(131'068, 'x');
    QTest::newRow("a byte-order mark where a long line is cut is kept")
        << bom + beforeBom + bom + "yz\",\"A\"\r\n\"Bo\",\"B\"\r\n"
        << Records{{QString::fromLatin1(beforeBom), ""},
                   {QChar(0xFEFF) + QStringLiteral("yz\",\"A\""), ""},
                   {"Bo", "B"}};
    const QByteArray firstPiece = "\"" + QByteArray(131'071, 'x');
    QTest::newRow("a piece that looks like a record is none")
        << firstPiece + "\"Bo\",\"B\"\r\n"
        << Records{{QString::fromLatin1(firstPiece), ""}, {"\"Bo\",\"B\"", ""}};
    const QByteArray filler(65'536 - 8, 'f');
    QTest::newRow("CR and LF in two read pieces")
        << QByteArray("\"" + filler + "\",\"A\"\r\n\"Bo\",\"B\"\r\n")
        << Records{{QString::fromLatin1(filler), "A"}, {"Bo", "B"}};
}

void GradesFileTest::readsLinesAsWritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Records, expected);

    const TemporaryDriveA drive;
    drive.writeGradesBytes(bytes);
    QCOMPARE(readAllGrades(), expected);
}

void GradesFileTest::readingAMissingFileNamesIt()
{
    const TemporaryDriveA drive;
    try {
        readAllGrades();
        QFAIL("reading a missing file did not fail");
    } catch (const runtime::RuntimeError& error) {
        QCOMPARE(error.message(),
                 asRaisedBelow(messageText("report of a grades file that does not exist"))
                     .arg(drive.gradesFile()));
    }
}

void GradesFileTest::appendToAMissingDiskNamesItsFolder()
{
    // A folder for drive A: that is not there: a drive with no disk in it.
    const TemporaryDriveA drive;
    const ScopedEnvironment noDisk("VANTELLE_DRIVE_A", drive.folder() + "/no-disk");
    try {
        records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
        QFAIL("appending to a missing folder did not fail");
    } catch (const runtime::RuntimeError& error) {
        QCOMPARE(error.message(),
                 messageText("grade saved into a drive A: folder that does not exist")
                     .arg(drive.folder() + "/no-disk", "A", "Ann"));
    }
    QVERIFY(!QFile::exists(drive.folder() + "/no-disk"));
}

void GradesFileTest::appendEndsAnUnfinishedLastLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<Records>("earlier");

    QTest::newRow("last line left without a line end by an editor")
        << QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"") << QByteArray("\r\n")
        << Records{{"Ann", "A"}, {"Bo", "B"}};
    QTest::newRow("record cut short by a writer that died")
        << QByteArray("\"Ann\",\"A\"\r\n\"Xavier Lo") << QByteArray("\r\n")
        << Records{{"Ann", "A"}, {"\"Xavier Lo", ""}};
    QTest::newRow("cut between CR and LF")
        << QByteArray("\"Bo\",\"B\"\r") << QByteArray("\n") << Records{{"Bo", "B"}};
    QTest::newRow("record left as NUL bytes by a power cut")
        << QByteArray("\"Ann\",\"A\"\r\n\"\0\0\0\0\0", 17) << QByteArray("\r\n")
        << Records{{"Ann", "A"}, {"\"" + QString(5, QChar(0)), ""}};
    QTest::newRow("LF line end") << QByteArray("\"Bo\",\"B\"\n") << QByteArray()
                                 << Records{{"Bo", "B"}};
    QTest::newRow("empty file") << QByteArray() << QByteArray() << Records{};
}

void GradesFileTest::appendEndsAnUnfinishedLastLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, lineEnd);
    QFETCH(Records, earlier);

    const TemporaryDriveA drive;
    drive.writeGradesBytes(before);
    records::appendGradeRecord(records::gradesFilePath, {"Cy", "A"});
    records::appendGradeRecord(records::gradesFilePath, {"Di", "B"});

    QCOMPARE(drive.gradesBytes(), before + lineEnd + "\"Cy\",\"A\"\r\n\"Di\",\"B\"\r\n");
    QCOMPARE(readAllGrades(), earlier + Records({{"Cy", "A"}, {"Di", "B"}}));
}

void GradesFileTest::writeOnlyFileIsNeverJoinedTo_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("appended");

    // The last byte of a file that may be written but not read cannot be looked at.
    QTest::newRow("unfinished last line") << QByteArray("\"Ann\",\"A\"\r\n\"Tor") << false;
    QTest::newRow("finished last line, which cannot be known")
        << QByteArray("\"Ann\",\"A\"\r\n") << false;
    QTest::newRow("empty file has no last line") << QByteArray() << true;
}

void GradesFileTest::writeOnlyFileIsNeverJoinedTo()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, appended);

    // Root may read any file, so the append runs as another user when the test runs as root.
    const TemporaryDriveA drive;
    drive.writeGradesBytes(before);
    QVERIFY(QFile::setPermissions(drive.gradesFile(), QFile::WriteOwner));
    if (anotherUser::isAvailable()) {
        anotherUser::give(drive.folder());
        anotherUser::give(drive.gradesFile());
    }

    const QString message = anotherUser::runWithoutRootPowers([] {
        return appendOrRead(true, {"Xavier", "B"});
    });

    QVERIFY(QFile::setPermissions(drive.gradesFile(), QFile::ReadOwner | QFile::WriteOwner));
    if (appended) {
        QCOMPARE(message, QString());
        QCOMPARE(drive.gradesBytes(), before + "\"Xavier\",\"B\"\r\n");
    } else {
        QCOMPARE(message, messageText("grade saved into a file that may be written but not read")
                              .arg(drive.gradesFile(), "B", "Xavier"));
        QCOMPARE(drive.gradesBytes(), before);
    }
}

void GradesFileTest::onlyARegularFileIsUsed_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QString>("situation"); // the message's row

    // A pipe would make a blocking open or read wait for a writer for ever; a device would
    // never end (/dev/zero) or fail with a baffling reason (/dev/full).
    QTest::newRow("append to a pipe") << "pipe" << true << "grade saved onto a pipe";
    QTest::newRow("read a pipe") << "pipe" << false << "report of a pipe";
    QTest::newRow("append to a folder") << "folder" << true << "grade saved onto a folder";
    QTest::newRow("read a folder") << "folder" << false << "report of a folder";
    QTest::newRow("append to a link to /dev/full")
        << "/dev/full" << true << "grade saved through a link to a device";
    QTest::newRow("read a link to /dev/zero")
        << "/dev/zero" << false << "report through a link to a device";
    QTest::newRow("append to a link to nothing")
        << "nothing" << true << "grade saved through a link to nothing";
    QTest::newRow("read a link to nothing")
        << "nothing" << false << "report through a link to nothing";
}

void GradesFileTest::onlyARegularFileIsUsed()
{
    QFETCH(QString, what);
    QFETCH(bool, append);
    QFETCH(QString, situation);

    const TemporaryDriveA drive;
    const QByteArray path = QFile::encodeName(drive.gradesFile());
    if (what == "pipe")
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    else if (what == "folder")
        QVERIFY(QDir().mkdir(drive.gradesFile()));
    else if (what == "nothing")
        QVERIFY(QFile::link(drive.folder() + "/gone.dat", drive.gradesFile()));
    else
        QVERIFY(QFile::link(what, drive.gradesFile()));

    const QString message = appendOrRead(append, {"Ann", "A"});
    const QString named = what == "nothing" ? drive.folder() : drive.gradesFile();
    const QString text = messageText(qPrintable(situation));
    QCOMPARE(message, append ? text.arg(named, "A", "Ann") : asRaisedBelow(text).arg(named));
    QVERIFY(!QFile::exists(drive.folder() + "/gone.dat"));
}

void GradesFileTest::readerSeesTheFileAsItWasWhenOpened()
{
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Ann\",\"A\"\r\n");
    records::GradesReader reader(records::gradesFilePath);
    records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});

    QCOMPARE(reader.next(), std::optional<GradeRecord>(GradeRecord{"Ann", "A"}));
    QCOMPARE(reader.next(), std::nullopt);
    QCOMPARE(readAllGrades(), (Records{{"Ann", "A"}, {"Bo", "B"}}));
}

void GradesFileTest::readerReadsAsItGoesNotAllAtOnce()
{
    // A reader that takes the whole file in first reads the same records, only later and with
    // memory for all of them. Seen here without a clock: once the first record is out, a letter
    // near the end of the file is changed in place, and a reader that reads as it goes sees
    // the new letter.
    const TemporaryDriveA drive;
    QByteArray bytes = records::encodeRecord({"Ann", "A"});
    while (bytes.size() < 4 << 20)
        bytes += records::encodeRecord({"Student", "C"});
    bytes += records::encodeRecord({"Zed", "B"});
    drive.writeGradesBytes(bytes);

    records::GradesReader reader(records::gradesFilePath);
    QCOMPARE(reader.next(), std::optional<GradeRecord>(GradeRecord{"Ann", "A"}));
    QFile file(drive.gradesFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(bytes.size() - 4));
    QCOMPARE(file.write("E"), 1);
    file.close();

    std::optional<GradeRecord> last;
    while (const auto record = reader.next())
        last = record;
    QCOMPARE(last, std::optional<GradeRecord>(GradeRecord{"Zed", "E"}));
}

QTEST_GUILESS_MAIN(GradesFileTest)
#include "GradesFileTest.moc"
