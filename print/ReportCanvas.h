#pragma once

#include <QColor>
#include <QPoint>
#include <QRectF>
#include <QString>

class QImage;

// The look of one printed text. Every text is Arial; sizes are in points.
struct TextStyle
{
    int size = 10;
    bool bold = false;
    bool underline = false;
    QColor colour = Qt::black;

    friend bool operator==(const TextStyle &, const TextStyle &) = default;
};

// What the report draws on, in twips (1/1440 inch) from the top-left corner
// of the printable area, x to the right and y downward. The printer
// implementation paints with QPainter; the recording one keeps the calls, for
// tests and for the preview.
class ReportCanvas
{
public:
    virtual ~ReportCanvas() = default;

    // text with its top-left corner at `at`, neither wrapped nor clipped; a
    // line break in text starts a new line at the same x. A text that cannot
    // be printed is skipped.
    virtual void text(QPoint at, const QString &text, const TextStyle &style) = 0;
    // A black line 10 printer pixels wide.
    virtual void line(QPoint from, QPoint to) = 0;
    // image stretched to box; false when it cannot be drawn.
    virtual bool picture(const QImage &image, const QRectF &box) = 0;
    // Ends the page and starts the next one; false when the printer refuses.
    virtual bool newPage() = 0;
};
