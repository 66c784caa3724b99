/*
 * Turns a transfer's history record into a failed or not-saved record and fills in the reason. A
 * failed read or read-all also has its content and digest cleared.
 */
#include "TransferRecords.h"

HistoryRecord Stopped(HistoryRecord record, const TransferResult &result,
                      TransferMessages::Cause cause)
{
    record.outcome = HistoryOutcome::Failed;
    record.failedAt = result.failedByte;
    record.reason = TransferMessages::CauseText(cause);
    const bool read =
        record.operation == HistoryOperation::Read || record.operation == HistoryOperation::ReadAll;
    if (read) {
        record.content.clear();
        record.contentDigest.clear();
    }
    return record;
}

HistoryRecord NotSavedRecord(HistoryRecord record, const QString &reason)
{
    record.outcome = HistoryOutcome::NotSaved;
    record.reason = reason;
    return record;
}
