#pragma once

#include "print/Report.h"

#include <QList>
#include <QString>
#include <QStringList>

class ReportCanvas;

// A column of a printed table: its heading and its width in twips; a width of
// 0 fits the column to its heading and its texts.
struct TableColumn
{
    QString heading;
    int width = 0;
};

// A list printed as a ruled table: the History window's records, a
// comparison's result. Each page has the title, the notes under it (what the
// table shows), the column headings, as many rows as fit, and a footer with
// the date, the time and "Page n of m".
struct TableReport
{
    QString title;
    QStringList notes;
    QList<TableColumn> columns;
    QList<QStringList> rows; // a text for each column; missing texts are empty
};

// The widths of the columns in twips, which together never exceed the page's
// width. A column keeps the width it was given; the fitted columns share the
// rest: each gets what its widest text needs while they all fit, and the space
// left over is shared among them evenly; when they do not fit, the narrow ones
// keep what they need and the widest are cut down to one width. Given widths
// that alone exceed the page are all scaled down to it.
QList<int> TableColumnWidths(const TableReport &report);

// Draws report on canvas, in Arial as the report's pages, on as many pages as
// its rows need (one page for a table without rows). A text wider than its
// column is cut and ends in "…", and a line break in it becomes a space, so
// that no text runs into the next column or onto the next row. The date and
// the time are read anew for each page. False when the canvas refuses a new
// page.
bool DrawTableReport(ReportCanvas &canvas, const TableReport &report, const ReportClock &now);
