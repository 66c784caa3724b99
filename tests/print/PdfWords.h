#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QTest>

// The words of a PDF file with their boxes in points from the top-left corner
// of the page, as poppler's "pdftotext -bbox" reads them back.
struct PdfWord
{
    int page = 1;
    QRectF box;
    QString text;
};

// The words of file; fails the test and returns nothing when pdftotext is
// missing or cannot read the file.
QList<PdfWord> ReadPdfWords(const QString &file);

// Whether ReadPdfWords can be expected to work here. On Windows pdftotext
// (poppler) is seldom installed, and under Wine the Linux one is started but
// cannot be waited for: a test skips its reading back there once it has
// printed. Elsewhere pdftotext is part of the set-up, and its absence fails.
bool PdfWordsReadable();

#define SKIP_UNLESS_PDF_WORDS_READABLE()                                                           \
    do {                                                                                           \
        if (!PdfWordsReadable())                                                                   \
            QSKIP("pdftotext is not installed, so the PDF file is not read back");                 \
    } while (false)

// The first word of text on page, or a word with an empty text.
PdfWord FindWord(const QList<PdfWord> &words, const QString &text, int page = 1);
// Of the words of text on page 1, the one whose top-left corner is nearest to point.
PdfWord NearestWord(const QList<PdfWord> &words, const QString &text, QPointF point);
