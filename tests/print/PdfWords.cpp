/*
 * Reads the words of a PDF back, each with its page and box, for print tests to check. It gets
 * them either by running pdftotext -bbox and parsing the XHTML it prints, or from a tab-separated
 * table file. Helpers then find a word by text and page, join the words to the right of a word on
 * its line, or pick the occurrence nearest a point on page 1. Reading failures call QTest::qFail
 * and return an empty list, so they only make sense inside a running test function.
 */
#include "PdfWords.h"

#include <QFile>
#include <QLineF>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

bool PdfWordsReadable()
{
#ifdef Q_OS_WIN
    // On Windows the words are readable only when pdftotext is on the path; elsewhere this is
    // always true, so a missing tool fails in ReadPdfWords instead of skipping the test.
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
#else
    return true;
#endif
}

QList<PdfWord> ReadPdfWords(const QString &file)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        QTest::qFail("pdftotext is missing (Debian package poppler-utils, scripts/setup.sh)",
                     __FILE__, __LINE__);
        return {};
    }
    QProcess process;
    // The output file "-" sends the XHTML to standard output, which is read whole once the process
    // has ended.
    process.start(pdftotext, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // Waits at most 60 seconds; a timeout or a nonzero exit code fails the test.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("pdftotext failed on %1").arg(file)), __FILE__,
                     __LINE__);
        return {};
    }

    QList<PdfWord> words;
    // Pages are counted from 1 by their start elements, so each word takes the number of the last
    // page element opened before it.
    int page = 0;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        // Only start elements matter; readElementText below consumes a word's text and its end
        // element.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("page")) {
            ++page;
        } else if (xml.name() == QLatin1StringView("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            // The box runs from (xMin, yMin) to (xMax, yMax), in points from the page's top-left
            // corner.
            const QPointF topLeft(a.value(QLatin1StringView("xMin")).toDouble(),
                                  a.value(QLatin1StringView("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1StringView("xMax")).toDouble(),
                                      a.value(QLatin1StringView("yMax")).toDouble());
            words.append({page, QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return words;
}

QList<PdfWord> ReadWordTable(const QString &file)
{
    QFile table(file);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTest::qFail(qPrintable(QStringLiteral("cannot read %1").arg(file)), __FILE__, __LINE__);
        return {};
    }
    QList<PdfWord> words;
    int lineNumber = 0;
    while (!table.atEnd()) {
        ++lineNumber;
        // Drops the line's last character, the newline, and then needs exactly six tab-separated
        // fields.
        const QStringList fields = QString::fromUtf8(table.readLine()).chopped(1).split(u'\t');
        bool ok = fields.size() == 6;
        PdfWord word;
        double edges[4] = {};
        if (ok)
            word.page = fields[0].toInt(&ok);
        // Stops at the first edge that is not a number, leaving ok false.
        for (int i = 0; ok && i < 4; ++i)
            edges[i] = fields[i + 1].toDouble(&ok);
        // One malformed line fails the test and discards every word read before it.
        if (!ok) {
            QTest::qFail(
                qPrintable(QStringLiteral("%1:%2 is not a word's line").arg(file).arg(lineNumber)),
                __FILE__, __LINE__);
            return {};
        }
        // The four numbers are left, top, right and bottom, in that order.
        word.box = QRectF(QPointF(edges[0], edges[1]), QPointF(edges[2], edges[3]));
        word.text = fields[5];
        words.append(word);
    }
    return words;
}

QString Describe(const PdfWord &word)
{
    return QStringLiteral("page %1 (%2, %3)-(%4, %5) %6")
        .arg(word.page)
        .arg(word.box.left())
        .arg(word.box.top())
        .arg(word.box.right())
        .arg(word.box.bottom())
        .arg(word.text);
}

PdfWord FindWord(const QList<PdfWord> &words, const QString &text, int page)
{
    for (const PdfWord &word : words) {
        if (word.page == page && word.text == text)
            return word;
    }
    // Returns a default word (page 1, empty box, empty text) when no word on that page has the
    // text.
    return {};
}

QString LineFrom(const QList<PdfWord> &words, const PdfWord &word)
{
    // Words of one line lie at one height; a gap wider than a few spaces
    // starts another column.
    constexpr double SameLine = 0.25;
    // Both limits are in points: tops must differ by less than 0.25, and the next left edge must
    // lie strictly right of the current right edge and less than 8 points past it.
    constexpr double WordGap = 8;
    QStringList texts{word.text};
    double right = word.box.right();
    // Each pass takes one more word and moves right to that word's right edge, so the line grows
    // word by word. For example, with "Page" ending at 100, a "2" from 103 to 106 is taken, but a
    // word starting at 120 is 14 past 106 and ends the line.
    for (bool more = true; more;) {
        more = false;
        // The first word in list order that qualifies is taken, not necessarily the nearest one.
        for (const PdfWord &w : words) {
            if (w.page == word.page && qAbs(w.box.top() - word.box.top()) < SameLine &&
                w.box.left() > right && w.box.left() - right < WordGap) {
                texts.append(w.text);
                right = w.box.right();
                more = true;
                break;
            }
        }
    }
    return texts.join(u' ');
}

PdfWord NearestWord(const QList<PdfWord> &words, const QString &text, QPointF point)
{
    PdfWord nearest;
    double distance = 0;
    for (const PdfWord &word : words) {
        // Distance from the word's top-left corner to point.
        const double d = QLineF(word.box.topLeft(), point).length();
        // The first match is taken whatever its distance, and later matches replace it only when
        // strictly nearer.
        if (word.page == 1 && word.text == text && (nearest.text.isEmpty() || d < distance)) {
            nearest = word;
            distance = d;
        }
    }
    return nearest;
}
