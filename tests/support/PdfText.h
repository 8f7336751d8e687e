#pragma once

// Reads a printed document back as lines of fixed-pitch text, each word at the column where it
// was printed: columns of 6.0205 points (10-point DejaVu Sans Mono) from the 20 mm left margin.
// Uses pdftotext (poppler-utils) for the words and their positions.

#include <QList>
#include <QString>
#include <QStringList>

// One list of lines per page; an empty line between two printed lines stays in place.
QList<QStringList> pdfPages(const QString& pdfPath);

// All pages' lines, one after another.
QStringList pdfLines(const QString& pdfPath);
