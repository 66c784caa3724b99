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

// The words of a table file, one a line: page, the box's left, top, right and
// bottom, and the text, separated by tabs. Fails the test and returns nothing
// when the file cannot be read or a line is not of that form.
QList<PdfWord> ReadWordTable(const QString &file);
// "page 2 (36.5, 120.25)-(80, 131.5) Vial" in failure messages.
QString Describe(const PdfWord &word);

// The first word of text on page, or a word with an empty text.
PdfWord FindWord(const QList<PdfWord> &words, const QString &text, int page = 1);
// The words to the right of word on its line, word's own first, joined by
// spaces: "Page 2 of 3".
QString LineFrom(const QList<PdfWord> &words, const PdfWord &word);
// Of the words of text on page 1, the one whose top-left corner is nearest to point.
PdfWord NearestWord(const QList<PdfWord> &words, const QString &text, QPointF point);
