/*
 * Reads a PDF back as fixed-pitch text lines, for tests that check where printed words landed.
 * boundingBoxes runs pdftotext -bbox once per call, and pdfPageSizes and pdfWords each parse its
 * XHTML output with a regular expression. pdfPages groups the words by page and by rounded top
 * edge. It derives one character-cell width for the whole document and hands each page to
 * linesOfPage. linesOfPage turns row positions into line numbers and x positions into columns
 * counted from the page margin. pdfLines joins the pages.
 */
#include "PdfText.h"

#include "runtime/printing/PageLayout.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// Millimetres to points: divided by 25.4 gives inches, times 72 gives points, so a 25.4 mm margin
// is 72 points.
constexpr double leftMargin = runtime::page::marginMillimetres / 25.4 * 72;

// The width of one character cell: every plain word is exactly that many cells wide.
double columnWidthOf(const QList<PdfWord>& words)
{
    // Only letters and digits count, so the first such word sets the cell width. For example,
    // "Total" 30 points wide gives 6 points per cell.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    for (const PdfWord& word : words) {
        if (plain.match(word.text).hasMatch())
            return (word.right - word.left) / double(word.text.size());
    }
    // Zero when no plain word exists; pdfPages then uses a width of 1.
    return 0;
}

QString unescape(QString text)
{
    // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" rather than "<".
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        text.replace(QLatin1String(entity), QLatin1String(character));
    return text;
}

// A line's words left to right; lines one `lineHeight` apart at most (a page of two lines with an
// empty one between them has no closer pair to tell the spacing by).
QStringList linesOfPage(const QMap<double, QList<std::pair<double, QString>>>& rows,
                        double columnWidth, double lineHeight)
{
    double spacing = lineHeight;
    double previous = -1;
    for (const double y : rows.keys()) {
        if (previous >= 0 && (spacing <= 0 || y - previous < spacing))
            spacing = y - previous;
        previous = y;
    }
    QStringList lines;
    const double top = rows.isEmpty() ? 0 : rows.firstKey();
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const int lineIndex = spacing > 0 ? int(std::lround((row.key() - top) / spacing)) : 0;
        // Skipped line numbers are filled with empty strings so later lines keep their place.
        while (lines.size() <= lineIndex)
            lines.append(QString());
        QString& line = lines[lineIndex];
        QList<std::pair<double, QString>> words = row.value();
        // Pairs sort by x first, which puts the words in left-to-right order.
        std::sort(words.begin(), words.end());
        for (const auto& [x, word] : words) {
            // Columns are 1-based, so a word starting exactly at the margin is column 1.
            const int column = int(std::lround((x - leftMargin) / columnWidth)) + 1;
            if (!line.isEmpty())
                line += u' ';
            // leftJustified pads but never truncates. A word whose column is already taken is
            // placed after a single space instead of overwriting.
            line = line.leftJustified(column - 1, u' ') + word;
        }
    }
    return lines;
}

QString boundingBoxes(const QString& pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    // An empty result is returned on failure to start, a timeout after 60 s, or a nonzero exit, so
    // callers see no pages and no words.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

QList<QSizeF> pdfPageSizes(const QString& pdfPath)
{
    static const QRegularExpression page(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    QList<QSizeF> sizes;
    for (const QRegularExpressionMatch& match : page.globalMatch(boundingBoxes(pdfPath)))
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    return sizes;
}

QList<PdfWord> pdfWords(const QString& pdfPath)
{
    const QString html = boundingBoxes(pdfPath);

    // Page openings are matched together with words so that the page counter advances in document
    // order.
    static const QRegularExpression element(QString::fromLatin1(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = -1;
    for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
        if (match.captured(0).startsWith(u"<page")) {
            ++page;
            continue;
        }
        if (page < 0)
            continue;
        // PdfWord fields are in the order left, right, top, bottom, which is why the captures are
        // taken as 1, 3, 2, 4.
        words.append({page, match.captured(1).toDouble(), match.captured(3).toDouble(),
                      match.captured(2).toDouble(), match.captured(4).toDouble(),
                      unescape(match.captured(5))});
    }
    return words;
}

QList<QStringList> pdfPages(const QString& pdfPath)
{
    const QList<PdfWord> words = pdfWords(pdfPath);
    // Trailing pages without any words are not counted.
    const int pageCount = words.isEmpty() ? 0 : words.last().page + 1;
    QList<QMap<double, QList<std::pair<double, QString>>>> rows(pageCount);
    for (const PdfWord& word : words)
        rows[word.page][std::round(word.top * 10) / 10].append({word.left, word.text});
    const double columnWidth = columnWidthOf(words);
    QList<QStringList> pages;
    for (const auto& page : rows)
        pages.append(linesOfPage(page, columnWidth > 0 ? columnWidth : 1,
                                 words.isEmpty() ? 0 : words.first().bottom - words.first().top));
    return pages;
}

QStringList pdfLines(const QString& pdfPath)
{
    QStringList all;
    for (const QStringList& page : pdfPages(pdfPath))
        all += page;
    return all;
}
