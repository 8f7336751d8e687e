#pragma once

// Paints printed lines onto the pages of a PDF document as they come: a page is drawn and
// handed to the PDF writer as soon as it is full, so memory holds one page, never the whole
// document. Each line is laid out for the page's width once (LineLayout.h), and each item is
// then drawn on its own where the layout put it.
//
// Qt's PDF writer records where each part of the file lies as a 32-bit number, so a document
// past 2 GB would be written with offsets a printer cannot follow. The renderer refuses a
// document that would outgrow its size limit, while it is being written, rather than produce
// one that cannot be read.

#include "runtime/printing/LineLayout.h"
#include "runtime/printing/PrintFont.h"
#include "runtime/printing/PrintLines.h"

#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointF>
#include <QString>
#include <memory>

class QFileDevice;

namespace runtime {

class PageRenderer {
public:
    // Raises an error naming `document` when the file cannot be written.
    PageRenderer(const QPageSize& pageSize, QFileDevice* file, const QString& document,
                 qint64 sizeLimit);
    ~PageRenderer();

    // Raises when the document would outgrow the size limit.
    void addLine(const PrintLine& line);
    // Ends the last page and flushes the file; raises when it could not be written whole.
    void finish();

private:
    void addRow(const PrintLine& row);
    void drawShaped(const PrintItem& item, double baseline);
    void flushGlyphs();
    void refuseWhenTooLarge(qint64 moreToCome);

    QFileDevice* m_file;
    QString m_document;
    qint64 m_sizeLimit;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    std::unique_ptr<PrintFont> m_font;
    std::unique_ptr<LineLayout> m_layout;
    int m_linesPerPage = 1;
    int m_lineOnPage = 0;
    qint64 m_pagesDone = 0;
    QList<quint32> m_itemGlyphs;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

} // namespace runtime
