/*
 * Moves reagent names between the instrument and the store, one at a time or in a loop over all of
 * them. readReagent is the shared single read: it changes the store and the list line only on a
 * complete read, and it hands back the history record. ReadReagent then records and warns, while
 * readAllReagents queues the records during the loop. Sends set or clear the partly-sent flag and
 * save only when complete; the whole read saves once, at its end.
 */
#include "ReagentTransfer.h"

#include "DeviceMemory.h"
#include "SerialLink.h"
#include "StoreSaveQueue.h"
#include "TransferRecords.h"
#include "TransferView.h"
#include "device/core/MemoryTransfer.h"

#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "store/StoreFile.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

using namespace TransferMessages;

bool ReagentTransfer::ReadReagent(int n)
{
    HistoryRecord record;
    const bool read = readReagent(n, record);
    m_history.record(record);
    if (!read)
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(ReadReagentTitle),
                       ReagentNotRead(n, causeOfFailure()));
    return read;
}

bool ReagentTransfer::readReagent(int n, HistoryRecord &record)
{
    QByteArray name;
    const TransferResult result = ReadReagentMemory(CommandsOver(m_link), n, name);
    if (!result.complete) {
        // A failed read leaves m_store.Reagents[n] untouched, and the stopped record holds the
        // name as it was.
        m_view.showReadError();
        record = Stopped(NameHistoryRecord(HistoryOperation::Read, n, m_store.Reagents[n]), result,
                         causeOfFailure());
        return false;
    }
    m_store.Reagents[n] = name;
    MarkReagentSettled(m_store, n);
    m_store.PartlySentReagents[n] = false;
    m_view.showReagentLine(n);
    record = NameHistoryRecord(HistoryOperation::Read, n, name);
    return true;
}

bool ReagentTransfer::SendReagent(int n)
{
    // Copied before the send, so the record and the warning name exactly what went out.
    const QByteArray name = m_store.Reagents[n];
    const TransferResult result = SendReagentMemory(CommandsOver(m_link), n, name);
    // The list shows the name the store now holds, sent or not.
    m_view.showReagentLine(n);
    const HistoryRecord record = NameHistoryRecord(HistoryOperation::Send, n, name);
    if (!result.complete) {
        m_store.PartlySentReagents[n] = true;
        m_history.record(Stopped(record, result, causeOfFailure()));
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(SendReagentTitle),
                       ReagentNotSent(n, name, causeOfFailure()));
        return false;
    }
    MarkReagentSettled(m_store, n);
    m_store.PartlySentReagents[n] = false;
    QString error;
    // Saved only after a complete send; a failed send leaves the name in memory, flagged partly
    // sent and unsaved.
    const bool saved = SaveStore(m_store, 0, &error);
    m_history.record(saved ? record : NotSavedRecord(record, error));
    if (!saved)
        warnNotSaved(SendReagentTitle, error);
    return true;
}

void ReagentTransfer::readAllReagents()
{
    // Cleared at the start, so a stop asked for before the loop does not end it at once.
    m_stopReadAll = false;
    QStringList items;  // the names read, for the operation's record
    HistoryRecord stop; // how the loop ended, when not with name 200
    int failed = 0;
    {
        // The records of the names are written while the next name is read.
        StoreSaveQueue records;
        for (int n = 1; n <= ReagentCount; ++n) {
            HistoryRecord record;
            const bool read = readReagent(n, record);
            records.record(m_history, record);
            if (!read) {
                failed = n;
                stop = record;
                // Prefixed with the name's item label, so the operation's record tells which name
                // stopped it.
                stop.reason = ReagentItem(n) + QStringLiteral(": ") + record.reason;
                break;
            }
            items.append(ItemLine(HistoryItemKind::Reagent, n, record.contentDigest));
            m_view.showReagentProgress(n);
            // A click on "Stop" arrives here or during the transactions.
            QCoreApplication::processEvents();
            // A stop after name 200 is ignored: the loop has finished anyway.
            if (m_stopReadAll && n < ReagentCount) {
                stop.outcome = HistoryOutcome::Cancelled;
                break;
            }
        }
    }
    m_stopReadAll = false;
    QString error;
    const bool saved = SaveStore(m_store, 0, &error);
    HistoryRecord operation = OperationHistoryRecord(HistoryOperation::ReadAll, items);
    operation.outcome = stop.outcome;
    operation.failedAt = stop.failedAt;
    operation.reason = stop.reason;
    // A save failure changes the operation's record only when the loop otherwise finished; a
    // failed or cancelled record keeps its own outcome, and the warning still follows.
    if (!saved && stop.outcome == HistoryOutcome::Done)
        operation = NotSavedRecord(operation, error);
    m_history.record(operation);
    if (!saved)
        warnNotSaved(ReadAllReagentsTitle, error);
    // failed is nonzero only for a name that did not complete, so a cancel gets no warning.
    if (failed > 0)
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(ReadAllReagentsTitle),
                       ReadAllStopped(failed, causeOfFailure()));
}

void ReagentTransfer::warnNotSaved(const char *title, const QString &error)
{
    m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(title),
                   NotSaved(StoreFileName(m_store.AppPath), error));
}
