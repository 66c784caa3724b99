/*
 * Implements the report canvas on a QPainter over a QPrinter, with the painter scaled so that
 * coordinates are twips. begin opens the painter and sets the scale and the default pen. The
 * drawing calls follow, and then end or abort closes the document.
 */
#include "print/PrinterCanvas.h"

#include <QFile>
#include <QImage>
#include <QPrinter>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr int TwipsPerPoint = 20;
constexpr int PenPrinterPixels = 10;

} // namespace

QFont ReportFont(const TextStyle &style)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Pixels of the painter's coordinates, which are twips.
    font.setPixelSize(style.size * TwipsPerPoint);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

PrinterCanvas::PrinterCanvas(QPrinter &printer)
    : m_printer(printer)
{}

PrinterCanvas::~PrinterCanvas()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PrinterCanvas::begin()
{
    if (!m_painter.begin(&m_printer))
        return false;
    applyScale();
    return true;
}

void PrinterCanvas::applyScale()
{
    // Printer dots per twip; at 1200 dpi the scale is 1200 / 1440 ≈ 0.833.
    const double scale = m_printer.resolution() / TwipsPerInch;
    m_painter.resetTransform();
    m_painter.scale(scale, scale);
    // The pen is given in twips so that it is always 10 printer pixels wide; at 1200 dpi that is
    // 12 twips.
    QPen pen(Qt::black, PenPrinterPixels / scale);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

bool PrinterCanvas::end()
{
    // The job fails if the painter cannot end or the printer reports an error state.
    return m_painter.end() && m_printer.printerState() != QPrinter::Error;
}

void PrinterCanvas::abort()
{
    const bool cancelled = m_printer.abort();
    if (m_painter.isActive())
        m_painter.end();
    // When the engine could not cancel a PDF written to a named file, the partial file is deleted.
    if (!cancelled && m_printer.outputFormat() == QPrinter::PdfFormat &&
        !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

void PrinterCanvas::text(QPoint at, const QString &text, const TextStyle &style)
{
    // Saving and restoring the painter keeps the text colour and font from replacing the scaled
    // line pen.
    m_painter.save();
    m_painter.setFont(ReportFont(style));
    m_painter.setPen(style.colour);
    // A rectangle far larger than the page with no clipping: the text is
    // placed by its top-left corner and never wrapped.
    const QRectF from(at, QSizeF(1e6, 1e6));
    m_painter.drawText(from, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    m_painter.restore();
}

void PrinterCanvas::line(QPoint from, QPoint to)
{
    m_painter.drawLine(from, to);
}

bool PrinterCanvas::picture(const QImage &image, const QRectF &box)
{
    // A null image or an invalid box is refused, which stops a replay.
    if (image.isNull() || !box.isValid())
        return false;
    m_painter.drawImage(box, image);
    return true;
}

bool PrinterCanvas::newPage()
{
    return m_printer.newPage();
}
