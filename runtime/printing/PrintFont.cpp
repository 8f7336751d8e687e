#include "PrintFont.h"

#include "runtime/printing/PageLayout.h"

#include <QPaintDevice>
#include <QString>
#include <cmath>

namespace runtime {

namespace {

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
    : m_font(printerFont(device)), m_metrics(m_font, device), m_rawFont(QRawFont::fromFont(m_font))
{
    m_cellWidth = std::round(m_metrics.horizontalAdvance(u'M'));
    QString all(plainLimit, Qt::Uninitialized);
    for (char16_t c = 0; c < plainLimit; ++c)
        all[c] = QChar(c);
    const QList<quint32> glyphs = m_rawFont.glyphIndexesForString(all);
    for (char16_t c = 0; c < plainLimit && c < glyphs.size(); ++c)
        m_plainGlyphs[c] = canTakeOneCell(c) ? glyphs[c] : 0;
}

bool PrintFont::plainGlyphs(QStringView text, QList<quint32>& glyphs) const
{
    glyphs.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= plainLimit || m_plainGlyphs[c] == 0)
            return false;
        glyphs[i] = m_plainGlyphs[c];
    }
    return true;
}

bool PrintFont::isPlain(QStringView text) const
{
    for (const QChar c : text) {
        if (c.unicode() >= plainLimit || m_plainGlyphs[c.unicode()] == 0)
            return false;
    }
    return true;
}

qsizetype PrintFont::cellsOf(QStringView text) const
{
    if (isPlain(text))
        return text.size();
    // A hair's tolerance, so that a text exactly n cells wide is not taken for n + 1.
    const double cells = m_metrics.horizontalAdvance(text.toString()) / m_cellWidth;
    return qsizetype(std::ceil(cells - 1e-3));
}

} // namespace runtime
