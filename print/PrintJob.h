#pragma once

#include "print/Report.h"

class QPrinter;
class RecordingCanvas;

// The print job: the report drawn completely first, then sent to the printer
// page by page. A report that cannot be drawn never reaches the printer; a
// printer that fails halfway has its document cancelled. False when the job
// failed.
bool PrintReport(QPrinter &printer, const ProgramStore &store, const ReportOptions &options,
                 const ReportClock &now);

// Prints pages drawn before, by the same rules.
bool PrintPages(QPrinter &printer, const RecordingCanvas &pages);
