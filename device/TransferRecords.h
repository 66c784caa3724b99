#pragma once

#include "TransferMessages.h"
#include "device/core/MemoryTransfer.h"
#include "history/HistoryRecord.h"

// How the transfers' outcomes go into the history's records.

// The transfer stopped at result's byte for cause: record's outcome becomes
// "failed" at that byte. A read keeps no content, since none was read; a send
// keeps what it was sending.
HistoryRecord Stopped(HistoryRecord record, const TransferResult &result,
                      TransferMessages::Cause cause);
// What moved could not be saved to Quenor.ini, for reason.
HistoryRecord NotSavedRecord(HistoryRecord record, const QString &reason);
