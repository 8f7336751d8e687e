// Characters as a reader sees them, in every script: a text is cut only between whole
// characters, and the same rules hold whatever else the text holds.

#include "runtime/printing/Graphemes.h"

#include <QStringList>
#include <QTest>

namespace {

// Splits text into the pieces between consecutive boundaries from GraphemeFinder, stopping once
// toNextBoundary returns a negative offset. If a boundary is reported at 0, or the same offset
// comes twice, no empty piece is added.
QStringList charactersOf(const QString& text)
{
    QStringList characters;
    runtime::GraphemeFinder finder(text);
    qsizetype from = 0;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        if (at > from)
            characters.append(text.mid(from, at - from));
        // Moves on even when nothing was appended, so the next piece starts at the latest
        // boundary.
        from = at;
    }
    return characters;
}

} // namespace

class GraphemesTest : public QObject {
    Q_OBJECT

private slots:
    void textIsCutBetweenWholeCharacters_data();
    void textIsCutBetweenWholeCharacters();
    void noCharacterMakesAnotherOneBeCut();
};

void GraphemesTest::textIsCutBetweenWholeCharacters_data()
{
    QTest::addColumn<QStringList>("characters");

    // Each literal is read as UTF-8, so byte escapes and emoji written in the source become whole
    // code points.
    const auto row = [](const char* name, std::initializer_list<const char*> characters) {
        QStringList list;
        for (const char* character : characters)
            list.append(QString::fromUtf8(character));
        QTest::newRow(name) << list;
    };
    row("plain letters", {"A", "d", "a"});
    row("a letter and its combining accent", {"e\xcc\x81", "x"});
    row("an emoji and a flag", {"😀", "🇫🇷", "b"});
    // The lone regional indicator at the end has no partner, so it must stand as its own
    // character.
    row("two flags and half a flag after an emoji", {"😀", "🇫🇷", "🇩🇪", "🇩"});
    row("an emoji in a Hindi name", {"अ", "नि", "ल", " ", "😀"});
    row("a flag in a Hindi name", {"क", "🇮🇳", "🇮🇳"});
    row("an emoji sequence in a Thai name", {"ส", "ม", " ", "👩‍👩‍👧"});
    row("a Devanagari letter and a mark of another script", {"क\xcc\x81", "a"});
    row("a Devanagari letter and a tag character", {"क\U000E0020", "a"});
    row("a Devanagari vowel sign, and a conjunct joined by virama", {"कि", "क्ष"});
    row("Thai sara am joins its consonant", {"กำ", "😀"});
    row("Malayalam dot reph joins the letter after it", {"\u0D4Eക", "😀"});
    row("Myanmar spacing vowel signs that stand alone", {"က", "ာ", "😀"});
    row("Khmer letter with its marks", {"កុំ", "😀"});
    row("an emoji sequence holding a Tamil vowel sign that extends", {"😀\u0BBE\u200D😀", "a"});
    // These code points are surrogate pairs in a QString: two UTF-16 units that must never be
    // parted.
    row("Tamil fraction beyond 16 bits", {"\U00011FC0", "\U00011FC1", "😀"});
    row("Tibetan letter with its vowel sign", {"ཀི", "😀"});
}

void GraphemesTest::textIsCutBetweenWholeCharacters()
{
    QFETCH(QStringList, characters);
    const QString text = characters.join(QString());
    QCOMPARE(charactersOf(text), characters);
    // The count must match the finder's cuts, so both ways of finding characters agree.
    QCOMPARE(runtime::graphemeCount(text), characters.size());
    // Each piece holds the same characters alone as it did inside the text.
    for (const QString& character : characters)
        QCOMPARE(charactersOf(character), QStringList{character});
}

// Every character there is, put between an emoji and a letter with its accent: neither of
// those is ever cut, whatever script the character between them belongs to.
void GraphemesTest::noCharacterMakesAnotherOneBeCut()
{
    const QString emoji = QString::fromUtf8("😀");
    const QString accented = QString::fromUtf8("e\xcc\x81");
    // Starts at 0x20 to leave out control characters. Lone surrogates cannot be made into a
    // QString, and unassigned code points have no category, so both are skipped.
    for (char32_t c = 0x20; c <= 0x10FFFF; ++c) {
        if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_NotAssigned)
            continue;
        const QString middle = QString::fromUcs4(&c, 1);
        const QString text = emoji + middle + accented;
        runtime::GraphemeFinder finder(text);
        for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
            // The emoji is two UTF-16 units, so offset 1 falls inside it. size()-1 falls between
            // the e and its accent. With c = U+0041 the text is 2+1+2 = 5 units, and cuts at 1 and
            // 4 are the only ones refused.
            if (at == 1 || at == text.size() - 1)
                QFAIL(qPrintable(QStringLiteral("U+%1 made the finder cut at %2")
                                     .arg(QString::number(uint(c), 16).toUpper(), 4, QChar(u'0'))
                                     .arg(at)));
        }
    }
}

// No widgets are built, so no application object is needed.
QTEST_APPLESS_MAIN(GraphemesTest)
#include "GraphemesTest.moc"
