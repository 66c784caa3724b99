#pragma once

#include "print/Report.h"

#include <QDateTime>

// The clock and the options the report tests print with.

// 14 March 2024, 9:05: "14.03.24" and "09:05" in the German short formats
// the tests set, which do not change between Qt versions.
inline QDateTime FixedNow()
{
    return QDateTime(QDate(2024, 3, 14), QTime(9, 5));
}

// Programs first to last as the two boxes hold them, date and time on, no logo.
inline ReportOptions Programs(const QByteArray &first, const QByteArray &last,
                              const QString &comment)
{
    ReportOptions options;
    options.firstProgram = first;
    options.lastProgram = last;
    options.comment = comment;
    return options;
}
