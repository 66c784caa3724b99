/*
 * Drawing the report completely into a RecordingCanvas first means a report that fails to draw
 * never starts a printer document. PrintPages replays onto a PrinterCanvas and aborts that
 * document if the replay fails.
 */
#include "print/PrintJob.h"

#include "print/PrinterCanvas.h"
#include "print/RecordingCanvas.h"

bool PrintReport(QPrinter &printer, const ProgramStore &store, const ReportOptions &options,
                 const ReportClock &now)
{
    RecordingCanvas pages;
    return DrawReport(pages, store, options, now) && PrintPages(printer, pages);
}

bool PrintPages(QPrinter &printer, const RecordingCanvas &pages)
{
    PrinterCanvas canvas(printer);
    if (!canvas.begin())
        return false;
    if (!pages.replay(canvas)) {
        canvas.abort();
        return false;
    }
    return canvas.end();
}
