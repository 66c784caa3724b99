#pragma once

#include "print/ReportCanvas.h"

#include <QPainter>

class QFont;
class QPrinter;

// The font a report's text of style is painted in, sized in twips: the
// painter's units on a PrinterCanvas.
QFont ReportFont(const TextStyle &style);

// Paints the report with QPainter on a QPrinter (a real printer, a PDF file
// or the preview), scaled so that one unit is one twip from the corner of the
// printable area.
class PrinterCanvas final : public ReportCanvas
{
public:
    explicit PrinterCanvas(QPrinter &printer);
    ~PrinterCanvas() override;
    PrinterCanvas(const PrinterCanvas &) = delete;
    PrinterCanvas &operator=(const PrinterCanvas &) = delete;

    // Starts the document; false when there is no printer to print on.
    bool begin();
    // Ends the document and sends it to the printer; false when that fails.
    bool end();
    // Cancels the document begun, so that nothing of it is printed later.
    // Where the print engine cannot cancel (PDF output), a PDF file begun is
    // removed again.
    void abort();

    void text(QPoint at, const QString &text, const TextStyle &style) override;
    void line(QPoint from, QPoint to) override;
    bool picture(const QImage &image, const QRectF &box) override;
    bool newPage() override;

private:
    void applyScale();

    QPrinter &m_printer;
    QPainter m_painter;
};
