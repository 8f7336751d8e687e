#include "PrintFont.h"

#include "runtime/printing/LineLayout.h"
#include "runtime/printing/PageLayout.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QTextLayout>

namespace runtime {

namespace {

// Characters whose widths are kept at most; past it the kept widths start afresh, so that a
// report of many different characters does not grow the memory without end.
constexpr qsizetype widthsKept = 1 << 16;

QFont printerFont(QPaintDevice* device)
{
    QFont font(QString::fromLatin1(page::fontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(page::fontPointSize);
    return QFont(font, device);
}

bool canTakeOneCell(char16_t character)
{
    const QChar c(character);
    return c.unicode() >= 0x20 && !c.isMark() && c.category() != QChar::Other_Format &&
           c.category() != QChar::Other_Control;
}

} // namespace

PrintFont::PrintFont(QPaintDevice* device)
    : m_device(device), m_font(printerFont(device)), m_metrics(m_font, device),
      m_rawFont(QRawFont::fromFont(m_font))
{
    m_cellWidth = std::round(m_metrics.horizontalAdvance(u'M'));
    QString all(plainLimit, Qt::Uninitialized);
    for (char16_t c = 0; c < plainLimit; ++c)
        all[c] = QChar(c);
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(all);
    for (char16_t c = 0; c < plainLimit && c < glyphs.size(); ++c)
        m_plainGlyphs[c] = canTakeOneCell(c) ? glyphs[c] : 0;
    m_replacementGlyph = m_rawFont.glyphIndexesForString(QString(QChar(0xFFFD))).value(0);
}

bool PrintFont::plainGlyphs(QStringView text, QList<quint32>& glyphs) const
{
    glyphs.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        glyphs[i] = plainGlyph(text[i].unicode());
        if (glyphs[i] == 0)
            return false;
    }
    return true;
}

double PrintFont::clusterCells(QStringView cluster) const
{
    if (cluster.size() == 1 && plainGlyph(cluster[0].unicode()) != 0)
        return 1;
    const QString key = cluster.toString();
    const auto kept = m_cellsOfCluster.constFind(key);
    if (kept != m_cellsOfCluster.cend())
        return *kept;
    if (m_cellsOfCluster.size() >= widthsKept)
        m_cellsOfCluster.clear();
    const double cells = measure(key);
    m_cellsOfCluster.insert(key, cells);
    return cells;
}

// Laid out as Qt draws it, with whichever fonts supply its characters; glyph 0 is what a font
// draws for a character it lacks, and Qt gives it only when no font has the character.
double PrintFont::measure(const QString& cluster) const
{
    QTextLayout layout(cluster, m_font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().contains(0u))
            return missingCharacter;
    }
    return line.isValid() ? std::max(0.0, line.naturalTextWidth() / m_cellWidth) : 0;
}

} // namespace runtime
