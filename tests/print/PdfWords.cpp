#include "PdfWords.h"

#include <QLineF>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QXmlStreamReader>

bool PdfWordsReadable()
{
#ifdef Q_OS_WIN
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
    process.start(pdftotext, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("pdftotext failed on %1").arg(file)), __FILE__,
                     __LINE__);
        return {};
    }

    QList<PdfWord> words;
    int page = 0;
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1StringView("page")) {
            ++page;
        } else if (xml.name() == QLatin1StringView("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value(QLatin1StringView("xMin")).toDouble(),
                                  a.value(QLatin1StringView("yMin")).toDouble());
            const QPointF bottomRight(a.value(QLatin1StringView("xMax")).toDouble(),
                                      a.value(QLatin1StringView("yMax")).toDouble());
            words.append({page, QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return words;
}

PdfWord FindWord(const QList<PdfWord> &words, const QString &text, int page)
{
    for (const PdfWord &word : words) {
        if (word.page == page && word.text == text)
            return word;
    }
    return {};
}

PdfWord NearestWord(const QList<PdfWord> &words, const QString &text, QPointF point)
{
    PdfWord nearest;
    double distance = 0;
    for (const PdfWord &word : words) {
        const double d = QLineF(word.box.topLeft(), point).length();
        if (word.page == 1 && word.text == text && (nearest.text.isEmpty() || d < distance)) {
            nearest = word;
            distance = d;
        }
    }
    return nearest;
}
