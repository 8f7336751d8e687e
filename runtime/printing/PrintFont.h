#pragma once

// The printer's fixed-pitch font on the page: the width of one print column (a character cell),
// the lines' spacing, and how many cells a text takes once drawn. Most names are set straight
// from the font's own glyphs, one per cell; a text with a character the font lacks, a mark, or
// a script that is shaped or runs right to left is measured as Qt draws it, with whichever
// fallback font supplies its characters, so a Chinese character takes the width it is drawn
// with, not one cell.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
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
    // number, which is shorter to write and to compress, and a long report is made faster.
    double cellWidth() const { return m_cellWidth; }
    double ascent() const { return std::round(m_metrics.ascent()); }
    double lineSpacing() const { return std::round(m_metrics.lineSpacing()); }

    // The font's glyph for each character of `text`, when every one of them can be set one per
    // cell, left to right; false otherwise.
    bool plainGlyphs(QStringView text, QList<quint32>& glyphs) const;
    bool isPlain(QStringView text) const;

    // The cells `text` covers when drawn from the start of one: its drawn width over the cell
    // width, rounded up.
    qsizetype cellsOf(QStringView text) const;

private:
    // Characters below this one are neither shaped nor right to left in any script.
    static constexpr char16_t plainLimit = 0x0590;

    QFont m_font;
    QFontMetricsF m_metrics;
    QRawFont m_rawFont;
    double m_cellWidth = 0;
    // The font's glyph for every plain character, 0 where it has none or the character is not
    // one that can be set one per cell.
    std::array<quint32, plainLimit> m_plainGlyphs{};
};

} // namespace runtime
