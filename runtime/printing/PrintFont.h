#pragma once

// The printer's fixed-pitch font on the page: the width of one print column (a character cell),
// the lines' spacing, and how many cells a character takes once drawn. Most names are set
// straight from the font's own glyphs, one per cell; any other character (a mark, a script that
// is shaped or runs right to left, a Chinese character that a fallback font draws two cells
// wide) takes the width Qt draws it with, found once per character and kept.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <array>
#include <cmath>

class QPaintDevice;

namespace runtime {

class PrintFont {
public:
    // Measures as drawn on `device` (the page), whose resolution sets the font's exact size.
    explicit PrintFont(QPaintDevice* device);

    const QFont& font() const { return m_font; }
    const QRawFont& rawFont() const { return m_rawFont; }
    // Cells and lines fall on whole units of the page (1/1200 inch), a fraction of a percent
    // from the font's own figures: every position the PDF writer records is then a whole
    // number.
    double cellWidth() const { return m_cellWidth; }
    double ascent() const { return std::round(m_metrics.ascent()); }
    double lineSpacing() const { return std::round(m_metrics.lineSpacing()); }

    // The font's glyph for each character of `text`, when every one of them can be set one per
    // cell, left to right; false otherwise.
    bool plainGlyphs(QStringView text, QList<quint32>& glyphs) const;

    // The cells one character as a reader sees it covers when drawn; -1
    // (missingCharacter) when no installed font has a glyph for it. Each answer is kept: asking
    // the fonts about a character that none has makes fontconfig look through every font.
    double clusterCells(QStringView cluster) const;

private:
    // Characters below this one are neither shaped nor right to left in any script.
    static constexpr char16_t plainLimit = 0x0590;

    quint32 plainGlyph(char16_t c) const
    {
        return c < plainLimit ? m_plainGlyphs[c] : c == 0xFFFD ? m_replacementGlyph : 0;
    }
    double measure(const QString& cluster) const;

    QPaintDevice* m_device;
    QFont m_font;
    QFontMetricsF m_metrics;
    QRawFont m_rawFont;
    double m_cellWidth = 0;
    // The font's glyph for every plain character, 0 where it has none or the character is not
    // one that can be set one per cell; and for the replacement character U+FFFD.
    std::array<quint32, plainLimit> m_plainGlyphs{};
    quint32 m_replacementGlyph = 0;
    mutable QHash<QString, double> m_cellsOfCluster;
};

} // namespace runtime
