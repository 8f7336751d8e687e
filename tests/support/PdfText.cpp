#include "PdfText.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr double leftMargin = 20 / 25.4 * 72;
constexpr double columnWidth = 6.0205;

QString unescape(QString text)
{
    for (const auto& [entity, character] :
         {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        text.replace(QLatin1String(entity), QLatin1String(character));
    return text;
}

QStringList linesOfPage(const QMap<double, QList<std::pair<double, QString>>>& rows)
{
    double spacing = 0;
    double previous = -1;
    for (const double y : rows.keys()) {
        if (previous >= 0 && (spacing == 0 || y - previous < spacing))
            spacing = y - previous;
        previous = y;
    }
    QStringList lines;
    const double top = rows.isEmpty() ? 0 : rows.firstKey();
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const int lineIndex = spacing > 0 ? int(std::lround((row.key() - top) / spacing)) : 0;
        while (lines.size() <= lineIndex)
            lines.append(QString());
        QString& line = lines[lineIndex];
        for (const auto& [x, word] : row.value()) {
            const int column = int(std::lround((x - leftMargin) / columnWidth)) + 1;
            if (!line.isEmpty())
                line += u' ';
            line = line.leftJustified(column - 1, u' ') + word;
        }
    }
    return lines;
}

} // namespace

QList<QStringList> pdfPages(const QString& pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());

    static const QRegularExpression element(QString::fromLatin1(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    QList<QStringList> pages;
    QMap<double, QList<std::pair<double, QString>>> rows;
    bool inPage = false;
    for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
        if (match.captured(0).startsWith(u"<page")) {
            if (inPage)
                pages.append(linesOfPage(rows));
            rows.clear();
            inPage = true;
            continue;
        }
        rows[std::round(match.captured(2).toDouble() * 10) / 10].append(
            {match.captured(1).toDouble(), unescape(match.captured(3))});
    }
    if (inPage)
        pages.append(linesOfPage(rows));
    return pages;
}

QStringList pdfLines(const QString& pdfPath)
{
    QStringList all;
    for (const QStringList& page : pdfPages(pdfPath))
        all += page;
    return all;
}
