#include "HistoryCsv.h"

#include "HistoryContent.h"

#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

QString Field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text;
    QString quoted = text;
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
    QString text = Row(
        {u"Time"_s, u"User"_s, u"Operation"_s, u"Item"_s, u"Name"_s, u"Outcome"_s, u"Digest"_s});
    for (const HistoryRecord &record : records) {
        text += Row({RecordTimeText(record), record.user, OperationText(record.operation),
                     RecordItemText(record), record.name, RecordOutcomeText(record),
                     ShortDigest(record.contentDigest)});
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}
