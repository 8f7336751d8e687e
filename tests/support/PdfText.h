#pragma once

// Reads a printed document back as lines of fixed-pitch text, each word at the column where it
// was printed, counted from the page's left margin. The column width is read off the document
// itself (a plain word's width over its length). Uses pdftotext (poppler-utils) for the words
// and their positions.

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A printed word and where it stands: its page (from 0) and its box's edges, in points from the
// page's top-left corner.
struct PdfWord {
    int page;
    double left;
    double right;
    double top;
    double bottom;
    QString text;
};

// The size of each page in points, first page first.
QList<QSizeF> pdfPageSizes(const QString& pdfPath);

// Every word of the document, page by page, in the order pdftotext reads them.
QList<PdfWord> pdfWords(const QString& pdfPath);

// One list of lines per page; an empty line between two printed lines stays in place.
QList<QStringList> pdfPages(const QString& pdfPath);

// All pages' lines, one after another.
QStringList pdfLines(const QString& pdfPath);
