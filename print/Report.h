#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <utility>

class ReportCanvas;
struct ProgramStore;

// What the print dialog chose for the report.
struct ReportOptions
{
    bool programs = true;    // "Program(s):" selected; false: the reagent list
    QByteArray firstProgram; // the texts of the two program number boxes
    QByteArray lastProgram;
    bool logo = false; // "Logo" checked: logoPicture goes on every page
    QImage logoPicture;
    bool date = true; // "Current Date"
    bool time = true; // "Current Time"
    QString comment;  // printed at the top of every page as typed
    // Pages fit to file: a program page also carries the program's digest,
    // "Page n of m" and a signature block below a table that ends under its
    // last row; the reagent list carries its page number.
    bool fitToFile = false;
};

// The clock the footer of each page reads.
using ReportClock = std::function<QDateTime()>;

// Draws the report on canvas: one page for each program of the range the
// boxes give (the last never before the first), or one page with the reagent
// list. The date and the time are read anew for each page.
//
// False when the job must end: a page the printer refuses, a logo that
// cannot be drawn, or a vial whose reagent number is outside 1 to 200.
bool DrawReport(ReportCanvas &canvas, const ProgramStore &store, const ReportOptions &options,
                const ReportClock &now);

// The first and last program the boxes of options give, as the report prints
// them: each clamped to 1 to 99, the last never before the first.
std::pair<int, int> ReportProgramRange(const ReportOptions &options);
