/*
 * Turns history records into CSV bytes. HistoryCsv writes a header row from HistoryColumns and
 * then one row per record from HistoryColumnTexts. Row quotes each field through Field and ends
 * the row with CR LF. The joined text is encoded as UTF-8 after a byte-order mark.
 */
#include "HistoryCsv.h"

#include "HistoryContent.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

// Whether a spreadsheet would take a field beginning as text does for a
// formula, and run it.
bool LooksLikeFormula(const QString &text)
{
    return !text.isEmpty() && QStringView(u"=+-@\t\r").contains(text.front());
}

QString Field(const QString &text)
{
    // The formula guard runs before quoting, so the added quote ends up inside any surrounding
    // quotes. For example, =A1,B becomes '=A1,B and then, because it holds a comma, is wrapped in
    // double quotes.
    QString quoted = LooksLikeFormula(text) ? u'\'' + text : text;
    if (!quoted.contains(u',') && !quoted.contains(u'"') && !quoted.contains(u'\r') &&
        !quoted.contains(u'\n'))
        return quoted;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString Row(const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted.append(Field(field));
    return quoted.join(u',') + u"\r\n"_s;
}

} // namespace

QByteArray HistoryCsv(const QList<HistoryRecord> &records)
{
    QString text = Row(HistoryColumns());
    for (const HistoryRecord &record : records)
        text += Row(HistoryColumnTexts(record));
    return "\xEF\xBB\xBF" + text.toUtf8();
}

QStringList HistoryColumns()
{
    return {u"Time"_s, u"User"_s, u"Operation"_s, u"Item"_s, u"Name"_s, u"Outcome"_s, u"Digest"_s};
}

QStringList HistoryColumnTexts(const HistoryRecord &record)
{
    return {RecordTimeText(record),           record.user, OperationText(record.operation),
            RecordItemText(record),           record.name, RecordOutcomeText(record),
            ShortDigest(record.contentDigest)};
}
