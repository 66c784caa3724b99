#pragma once

#include "HistoryRecord.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Records as a CSV file (RFC 4180) for a spreadsheet: UTF-8 with a byte-order
// mark, so that spreadsheets on Windows read it as UTF-8; lines end in CR LF;
// a field holding a comma, a quote or a line break stands in quotes, its
// quotes doubled. A field that begins with "=", "+", "-", "@", a tab or a CR,
// which a spreadsheet would take for a formula and run, begins with a single
// quote (') before it. A header line names the columns: "Time" (local, as the
// record was written: "2025-03-14 10:26:53"), "User", "Operation", "Item",
// "Name", "Outcome", "Digest" (the short digest of the content).
QByteArray HistoryCsv(const QList<HistoryRecord> &records);

// The columns a record is shown in, in the History window's table and in the
// CSV file, and the record's texts in them.
QStringList HistoryColumns();
QStringList HistoryColumnTexts(const HistoryRecord &record);
