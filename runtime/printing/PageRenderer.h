#pragma once

// Paints lines of fixed-pitch text onto the pages of a PDF file as they come: a page is drawn
// and handed to the PDF writer as soon as it is full, so memory holds one page, never the whole
// document.

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <memory>

namespace runtime {

class PageRenderer {
public:
    // Raises an error naming `document` when the file cannot be written.
    PageRenderer(const QPageSize& pageSize, const QString& path, const QString& document);
    ~PageRenderer();

    void addLine(const QString& line);
    // Ends the last page and closes the file; raises when it could not be written.
    void finish();

private:
    void addPiece(const QString& piece);
    void flushGlyphs();

    QString m_path;
    QString m_document;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<QFontMetricsF> m_metrics;
    QRawFont m_rawFont;
    double m_advance = 0;
    qsizetype m_columns = 1;
    int m_linesPerPage = 1;
    int m_lineOnPage = 0;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace runtime
