/*
 * Runs the store-wide transfers with the instrument: read all, send all, send changed, sends of
 * chosen items, and reads into a scratch store for comparisons. Each public entry asks its
 * questions, then builds a Plan for run, which calls transfer. transfer shows a progress dialog,
 * moves the reagent names first and the programs after over command transactions on the link, and
 * saves the store file through a save queue as it goes. run then refreshes the window, writes one
 * history record for the whole operation and shows a report. m_dialog points to the progress
 * dialog only while transfer runs, so cancel reaches it then.
 */
#include "InstrumentTransfer.h"

#include "DeviceMemory.h"
#include "SerialLink.h"
#include "StoreSaveQueue.h"
#include "TransferAllDialog.h"
#include "TransferRecords.h"
#include "TransferView.h"
#include "device/core/MemoryMap.h"
#include "device/core/MemoryTransfer.h"
#include "device/core/WholeTransferWork.h"

#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "store/StoreFile.h"
#include "store/StoreHelpers.h"
#include "ui/Dialogs.h"

using namespace TransferMessages;

void InstrumentTransfer::readAll()
{
    // A read replaces what the store holds, so changes not yet sent are named and the user is
    // asked first; a No ends here with nothing moved and nothing recorded.
    const QString unsent = UnsentChanges(ChangedPrograms(m_store), ChangedReagents(m_store));
    if (!unsent.isEmpty() &&
        !m_dialogs.ask(m_view.transferWindow(), QString::fromLatin1(ReadAllTitle),
                       ReadAllQuestion(unsent)))
        return;
    // Every reagent, 1 to ReagentCount, then every program, 1 to ProgramCount.
    run({Direction::Read, HistoryOperation::ReadAll, ReadAllTitle, NumbersUpTo(ReagentCount),
         NumbersUpTo(ProgramCount)});
}

void InstrumentTransfer::sendAll()
{
    if (!m_dialogs.ask(m_view.transferWindow(), QString::fromLatin1(SendAllTitle),
                       SendAllQuestion(), Dialogs::Icon::None))
        return;
    // The overwrite check is optional; when set and it answers false, nothing is sent and no
    // history record is written.
    if (m_overwriteCheck &&
        !m_overwriteCheck(NumbersUpTo(ProgramCount), QString::fromLatin1(SendAllTitle)))
        return;
    run({Direction::Send, HistoryOperation::SendAll, SendAllTitle, NumbersUpTo(ReagentCount),
         NumbersUpTo(ProgramCount)});
}

void InstrumentTransfer::sendChanged()
{
    const QList<int> programs = UnsentPrograms(m_store);
    const QList<int> reagents = UnsentReagents(m_store);
    const QString title = QString::fromLatin1(SendChangedTitle);
    // With nothing unsent, the user is told so and run is never reached, so no record is written
    // either.
    if (programs.isEmpty() && reagents.isEmpty()) {
        m_dialogs.inform(m_view.transferWindow(), title, NothingToSend());
        return;
    }
    if (!m_dialogs.ask(m_view.transferWindow(), title,
                       SendChangedQuestion(UnsentChanges(programs, reagents)), Dialogs::Icon::None))
        return;
    if (m_overwriteCheck && !m_overwriteCheck(programs, title))
        return;
    // whole is false here, so report names the items done and where it stopped instead of the
    // whole-transfer summary.
    run({Direction::Send, HistoryOperation::SendChanged, SendChangedTitle, reagents, programs,
         false});
}

// Only a request: the loops look at it before each item, so the item in transfer ends first.
// Outside a transfer m_dialog is null and this does nothing.
void InstrumentTransfer::cancel()
{
    if (m_dialog)
        m_dialog->requestCancel();
}

void InstrumentTransfer::sendItems(const QList<int> &reagents, const QList<int> &programs,
                                   const char *title)
{
    if (!m_dialogs.ask(m_view.transferWindow(), QString::fromLatin1(title),
                       SendChangedQuestion(UnsentChanges(programs, reagents)), Dialogs::Icon::None))
        return;
    run({Direction::Send, HistoryOperation::Send, title, reagents, programs, false});
}

InstrumentTransfer::ScratchRead InstrumentTransfer::readInto(ProgramStore &scratch,
                                                             const QList<int> &reagents,
                                                             const QList<int> &programs,
                                                             const QString &title)
{
    // The Plan keeps only a pointer to these bytes, so they must live until transfer returns.
    const QByteArray latin = title.toLatin1();
    // With scratch set, items read go into scratch and m_store is not changed; no file save and no
    // history record follow.
    Plan plan{
        Direction::Read, HistoryOperation::Compare, latin.constData(), reagents, programs, false,
        &scratch};
    Progress progress;
    ScratchRead read;
    read.ending = transfer(plan, progress);
    read.reagentsRead = progress.reagentsDone;
    read.programsRead = progress.programsDone;
    read.items = progress.items;
    read.cause = causeOfFailure();
    // The first item not read, reagents before programs: with reagents {1, 2, 3} and two read, it
    // is reagent 3. When everything was read, stoppedAt keeps its default.
    if (read.reagentsRead.size() < reagents.size())
        read.stoppedAt = ReagentItem(reagents.at(read.reagentsRead.size()));
    else if (read.programsRead.size() < programs.size())
        read.stoppedAt = ProgramLabel(programs.at(read.programsRead.size()));
    return read;
}

Ending InstrumentTransfer::transfer(const Plan &plan, Progress &progress)
{
    // The dialog lives only for this call; m_dialog is cleared again before return.
    TransferAllDialog dialog(QString::fromLatin1(plan.title), m_view.transferWindow());
    m_dialog = &dialog;
    dialog.show();

    const auto kind = plan.direction == Direction::Read ? WholeTransferWork::Kind::Read
                                                        : WholeTransferWork::Kind::Send;
    WholeTransferWork work(kind, m_store, int(plan.reagents.size()), plan.programs);
    {
        StoreSaveQueue saves;
        // Programs move only when every reagent moved and the names were saved.
        if (transferReagents(plan, dialog, work, saves, progress))
            transferPrograms(plan, dialog, work, saves, progress);
        // The last wait: when it succeeds, every program done is on the disk, so all of them count
        // as saved.
        if (saved(saves, progress))
            progress.programsSaved = int(progress.programsDone.size());
        // Every save and record asked for is on the disk when the queue ends.
    }
    const bool complete = progress.reagentsDone.size() == plan.reagents.size() &&
                          progress.programsDone.size() == plan.programs.size();
    // A cancel that came after the last item leaves the transfer complete, so it ends as Complete,
    // not Cancelled.
    const bool cancelled = !progress.failed && !complete && dialog.cancelRequested();
    dialog.hide();
    m_dialog = nullptr;
    // A failure outranks a cancel, and both outrank a failed save.
    return progress.failed       ? Ending::Failed
           : cancelled           ? Ending::Cancelled
           : progress.saveFailed ? Ending::NotSaved
                                 : Ending::Complete;
}

void InstrumentTransfer::run(const Plan &plan)
{
    Progress progress;
    const Ending ending = transfer(plan, progress);

    // What the window shows follows the store: every reagent name and the current program.
    m_view.showReagentNames();
    m_view.showCurrentProgram();

    const bool notSaved = ending == Ending::NotSaved;
    // One record for the whole operation, with every item moved; its outcome is changed below when
    // the transfer did not complete.
    HistoryRecord operation = OperationHistoryRecord(plan.operation, progress.items);
    if (ending == Ending::Failed) {
        operation.outcome = HistoryOutcome::Failed;
        operation.failedAt = progress.failure.failedAt;
        // The reason names the item that failed, then why it failed.
        operation.reason =
            RecordItemText(progress.failure) + QStringLiteral(": ") + progress.failure.reason;
    } else if (ending == Ending::Cancelled) {
        operation.outcome = HistoryOutcome::Cancelled;
    } else if (ending == Ending::NotSaved) {
        operation = NotSavedRecord(operation, progress.saveError);
    }
    m_history.record(operation);

    const QString told = report(plan, progress, ending, causeOfFailure());
    // The Exclamation icon marks a failure or a failed save; an incomplete save adds the file name
    // and error to the report.
    m_dialogs.message(
        m_view.transferWindow(), QString::fromLatin1(plan.title),
        notSaved ? NotSaved(StoreFileName(m_store.AppPath), progress.saveError, told) : told,
        progress.failed || notSaved ? Dialogs::Icon::Exclamation : Dialogs::Icon::Information,
        Dialogs::Buttons::Ok);
}

QString InstrumentTransfer::report(const Plan &plan, const Progress &progress, Ending ending,
                                   Cause cause) const
{
    const int reagentsDone = int(progress.reagentsDone.size());
    const int programsDone = int(progress.programsDone.size());
    // Whole transfers report counts; only when the file could not be saved is the list of what was
    // saved added.
    if (plan.whole) {
        QString text =
            WholeTransferReport(plan.direction, ending, reagentsDone, programsDone, cause);
        if (ending != Ending::NotSaved)
            return text;
        return text + QStringLiteral("\r\n\r\n") +
               WhatWasSaved(plan.direction, reagentsDone, progress.namesSaved, programsDone,
                            progress.programsSaved);
    }
    // Where it stopped: the item after the last one done, or for a failed
    // save the last one done.
    QString at;
    if (ending == Ending::NotSaved) {
        // For a failed save: the last program done, or, when no program was done, the last reagent
        // done.
        at = programsDone > 0 ? ProgramLabel(progress.programsDone.last())
                              : ReagentItem(progress.reagentsDone.last());
    } else if (reagentsDone < plan.reagents.size()) {
        at = ReagentItem(plan.reagents.at(reagentsDone));
    } else if (programsDone < plan.programs.size()) {
        at = ProgramLabel(plan.programs.at(programsDone));
    }
    return SendChangedReport(ending, progress.reagentsDone, progress.programsDone, at, cause,
                             progress.namesSaved, progress.programsSaved);
}

bool InstrumentTransfer::transferReagents(const Plan &plan, TransferAllDialog &dialog,
                                          WholeTransferWork &work, StoreSaveQueue &saves,
                                          Progress &progress)
{
    // A closed port gives the empty reply, so each transaction after an unplug fails at once.
    const RunCommand run = CommandsOver(m_link);
    const bool read = plan.direction == Direction::Read;
    QList<HistoryRecord> records;
    for (const int n : plan.reagents) {
        if (dialog.cancelRequested())
            break;
        dialog.showItem(ReagentItem(n));
        // Starts from the stored name: a send sends it, a read replaces it with the instrument's.
        QByteArray name = m_store.Reagents[n];
        const TransferResult result =
            read ? ReadReagentMemory(run, n, name) : SendReagentMemory(run, n, name);
        const HistoryRecord record = NameHistoryRecord(plan.operation, n, name);
        if (!result.complete) {
            progress.failed = true;
            progress.failure = Stopped(record, result, causeOfFailure());
            // A failed send may have written part of the name, so the reagent is marked partly
            // sent; a failed read leaves the flag alone.
            if (!read)
                m_store.PartlySentReagents[n] = true;
            // The failure's record joins the others and is written after the names' save.
            records.append(progress.failure);
            break;
        }
        if (plan.scratch) {
            plan.scratch->Reagents[n] = name;
        } else {
            m_store.Reagents[n] = name;
            MarkReagentSettled(m_store, n);
            m_store.PartlySentReagents[n] = false;
        }
        progress.reagentsDone.append(n);
        progress.items.append(ItemLine(HistoryItemKind::Reagent, n, record.contentDigest));
        records.append(record);
        work.reagentsDone(int(progress.reagentsDone.size()));
        dialog.showProgress(work.done(), work.total());
    }
    // A scratch read saves nothing and records nothing; it only says whether every reagent was
    // read.
    if (plan.scratch)
        return !progress.failed && progress.reagentsDone.size() == plan.reagents.size();
    // The names are saved before any program moves: nothing more is read or
    // sent when the file cannot be written.
    if (!progress.reagentsDone.isEmpty()) {
        // Number 0 saves the names; the wait that follows makes a failed save stop the programs.
        saves.save(m_store, 0);
        progress.namesSaved = saved(saves, progress);
    }
    // The names' records follow their save, and are written while the programs move.
    for (const HistoryRecord &record : std::as_const(records)) {
        const bool moved = record.outcome == HistoryOutcome::Done;
        // Names moved but not on the disk are recorded as not saved, with the save's error.
        saves.record(m_history, moved && !progress.namesSaved
                                    ? NotSavedRecord(record, progress.saveError)
                                    : record);
    }
    return !progress.failed && !progress.saveFailed &&
           progress.reagentsDone.size() == plan.reagents.size();
}

void InstrumentTransfer::transferPrograms(const Plan &plan, TransferAllDialog &dialog,
                                          WholeTransferWork &work, StoreSaveQueue &saves,
                                          Progress &progress)
{
    const RunCommand run = CommandsOver(m_link);
    const bool read = plan.direction == Direction::Read;
    for (const int p : plan.programs) {
        if (dialog.cancelRequested())
            return;
        dialog.showItem(ProgramItem(p));
        // Reports each byte of the program to the work count, so the dialog moves within a program
        // and not only between them.
        const ByteProgress bytes = [&dialog, &work, p](int done, int total) {
            work.programProgress(p, done, total);
            dialog.showProgress(work.done(), work.total());
        };
        // A copy: m_store changes only once the whole program has moved.
        ProgramRecord program = m_store.Programs[p];
        const TransferResult result = read ? ReadProgramMemory(run, p, program, bytes)
                                           : SendProgramMemory(run, p, program, bytes);
        const HistoryRecord record = ProgramHistoryRecord(plan.operation, p, program);
        if (!result.complete) {
            progress.failed = true;
            progress.failure = Stopped(record, result, causeOfFailure());
            if (!read)
                m_store.PartlySentPrograms[p] = true;
            // A scratch read writes no history, its failure included.
            if (!plan.scratch)
                saves.record(m_history, progress.failure);
            return;
        }
        if (plan.scratch) {
            plan.scratch->Programs[p] = program;
            progress.programsDone.append(p);
            progress.items.append(ItemLine(HistoryItemKind::Program, p, record.contentDigest));
            continue;
        }
        m_store.Programs[p] = program;
        m_store.PartlySentPrograms[p] = false;
        progress.programsDone.append(p);
        progress.items.append(ItemLine(HistoryItemKind::Program, p, record.contentDigest));
        // The program is as the instrument holds it, saved or not: nothing to lose at exit.
        MarkSettled(m_store, p);
        // The save of the program before has long ended: the line never waits for
        // the disk, and a failed save stops the operation one program later.
        if (!saved(saves, progress)) {
            saves.record(m_history, NotSavedRecord(record, progress.saveError));
            return;
        }
        // The current program's save is only queued, so one fewer counts as saved: with 5 programs
        // done, 4 are known to be on the disk.
        progress.programsSaved = int(progress.programsDone.size()) - 1;
        saves.save(m_store, p);
        saves.record(m_history, record, true);
    }
}

bool InstrumentTransfer::saved(StoreSaveQueue &saves, Progress &progress)
{
    QString error;
    // Waits for the queued saves; on failure the first error is kept and saveFailed set, which
    // ends the transfer as NotSaved unless it also failed.
    if (saves.finish(&error))
        return true;
    progress.saveFailed = true;
    progress.saveError = error;
    return false;
}
