/*
 * Maps the history's enums to and from the texts that the file and the tables use. Each enum has
 * one table, which is searched in both directions. The file also builds the texts shown for a
 * record's time, item and outcome.
 */
#include "HistoryRecord.h"

#include "store/StoreHelpers.h"

#include <QDateTime>
#include <QTimeZone>

#include <array>
#include <utility>

namespace {

using namespace Qt::StringLiterals;

template<typename Enum, std::size_t Count>
using TextTable = std::array<std::pair<Enum, QStringView>, Count>;

// These texts are what the file stores, so changing one makes lines holding the old text fail to
// parse.
constexpr TextTable<HistoryOperation, 11> OperationTexts = {{
    {HistoryOperation::Read, u"read"},
    {HistoryOperation::Send, u"send"},
    {HistoryOperation::Import, u"import"},
    {HistoryOperation::Export, u"export"},
    {HistoryOperation::ReadAll, u"read all"},
    {HistoryOperation::SendAll, u"send all"},
    {HistoryOperation::SendChanged, u"send changed"},
    {HistoryOperation::Print, u"print"},
    {HistoryOperation::Compare, u"compare"},
    {HistoryOperation::Restore, u"restore"},
    {HistoryOperation::Take, u"take"},
}};

constexpr TextTable<HistoryItemKind, 3> ItemKindTexts = {{
    {HistoryItemKind::Program, u"program"},
    {HistoryItemKind::Reagent, u"reagent"},
    {HistoryItemKind::Operation, u"operation"},
}};

constexpr TextTable<HistoryOutcome, 4> OutcomeTexts = {{
    {HistoryOutcome::Done, u"done"},
    {HistoryOutcome::Failed, u"failed"},
    {HistoryOutcome::Cancelled, u"cancelled"},
    {HistoryOutcome::NotSaved, u"not saved"},
}};

template<typename Enum, std::size_t Count>
QString TextOf(const TextTable<Enum, Count> &table, Enum value)
{
    // A linear search; a value missing from the table gives the empty text.
    for (const auto &[entry, text] : table) {
        if (entry == value)
            return text.toString();
    }
    return {};
}

template<typename Enum, std::size_t Count>
std::optional<Enum> ValueOf(const TextTable<Enum, Count> &table, QStringView text)
{
    // The comparison is exact and case-sensitive, so "Read" is no operation.
    for (const auto &[entry, entryText] : table) {
        if (entryText == text)
            return entry;
    }
    return std::nullopt;
}

} // namespace

// appPath is used as a plain prefix, so the file lands inside that folder only when appPath ends
// in a separator.
QString HistoryFileName(const QString &appPath)
{
    return appPath + u"Quenor.history"_s;
}

QString OperationText(HistoryOperation operation)
{
    return TextOf(OperationTexts, operation);
}

QString ItemKindText(HistoryItemKind kind)
{
    return TextOf(ItemKindTexts, kind);
}

QString OutcomeText(HistoryOutcome outcome)
{
    return TextOf(OutcomeTexts, outcome);
}

std::optional<HistoryOperation> OperationFromText(QStringView text)
{
    return ValueOf(OperationTexts, text);
}

std::optional<HistoryItemKind> ItemKindFromText(QStringView text)
{
    return ValueOf(ItemKindTexts, text);
}

std::optional<HistoryOutcome> OutcomeFromText(QStringView text)
{
    return ValueOf(OutcomeTexts, text);
}

QString RecordTimeText(const HistoryRecord &record)
{
    // The wall-clock time as UTC shifted by the offset, so that any offset
    // read from the file gives a time, also one no time zone has.
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(record.time + qint64(record.utcOffset) * 1000, QTimeZone(0));
    // For example, time 0 with utcOffset 3600 shows as 1970-01-01 01:00:00.
    return local.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString RecordItemText(const HistoryRecord &record)
{
    return ItemText(record.kind, record.number);
}

QString ItemText(HistoryItemKind kind, int number)
{
    switch (kind) {
    case HistoryItemKind::Program:
        return u"Program "_s + QLatin1StringView(PadNumber(number, 2));
    case HistoryItemKind::Reagent:
        return u"Reagent "_s + QLatin1StringView(PadNumber(number, 3));
    case HistoryItemKind::Operation:
        // An operation has no item text and gets the empty text.
        break;
    }
    return {};
}

QString RecordOutcomeText(const HistoryRecord &record)
{
    QString text = OutcomeText(record.outcome);
    // A failure with failedAt 512 and reason "timeout" shows as "failed at byte 512: timeout". The
    // byte part is left out when failedAt is 0.
    if (record.outcome == HistoryOutcome::Failed && record.failedAt > 0)
        text += u" at byte "_s + QString::number(record.failedAt);
    if (!record.reason.isEmpty())
        text += u": "_s + record.reason;
    return text;
}
