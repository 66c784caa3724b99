#pragma once

#include "Transfer.h"
#include "TransferMessages.h"
#include "history/HistoryRecord.h"
#include "store/ProgramStore.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class Dialogs;
class HistoryLog;
class SerialLink;
class StoreSaveQueue;
class TransferAllDialog;
class TransferView;
class WholeTransferWork;

// Moves many programs and reagent names in one operation the user watches in
// a progress window and can cancel: the whole instrument onto this PC or this
// PC's names and programs onto the instrument, or only what has not reached
// the instrument. The names go first, then the programs, each program saved to
// Quenor.ini as it completes (the names once all are done), while the next one
// moves. A byte that no attempt confirms, or a save that fails, stops the
// whole operation; nothing read half is committed, nothing sent half is saved
// as sent. Each program and name is read or sent exactly as a single transfer
// of it would be. Every item moved, and the operation with its outcome, is
// recorded in the history before the user is told how it ended.
class InstrumentTransfer : private Transfer
{
public:
    using Transfer::Transfer;

    // Each asks first where something could be lost and tells the user how the
    // operation ended.
    void readAll();
    void sendAll();
    // Sends the programs and names that have not reached the instrument:
    // changed on this PC since they were last settled, or partly sent.
    void sendChanged();
    // Sends the names and programs listed, as sendChanged does, under title,
    // after asking.
    void sendItems(const QList<int> &reagents, const QList<int> &programs, const char *title);

    // How far a read into a scratch store came.
    struct ScratchRead
    {
        QList<int> reagentsRead;
        QList<int> programsRead;
        // What was read as an operation's content lines, names first.
        QStringList items;
        TransferMessages::Ending ending = TransferMessages::Ending::Complete;
        QString stoppedAt; // "Program05", "Reagent 007": where it did not complete
        TransferMessages::Cause cause = TransferMessages::Cause::NoAnswer;
    };
    // Reads the names and programs listed into scratch, in one operation with
    // the progress window under title and its Cancel, with the same
    // transactions as a whole read. Nothing on this PC changes, nothing is
    // saved or recorded.
    ScratchRead readInto(ProgramStore &scratch, const QList<int> &reagents,
                         const QList<int> &programs, const QString &title);

    // Asks a running operation to stop after the current program or name.
    void cancel();

    // Asked after the user agreed to Send All or Send Changed, before the
    // first byte: whether the programs may be overwritten on the instrument.
    using OverwriteCheck = std::function<bool(const QList<int> &programs, const QString &title)>;
    void setOverwriteCheck(OverwriteCheck check) { m_overwriteCheck = std::move(check); }

private:
    // What one operation moves, and in which direction.
    struct Plan
    {
        TransferMessages::Direction direction;
        HistoryOperation operation;
        const char *title;
        QList<int> reagents; // ascending
        QList<int> programs; // ascending
        bool whole = true;   // all 200 names and 99 programs
        // Set: a read into this store alone, with nothing saved, settled or recorded.
        ProgramStore *scratch = nullptr;
    };
    struct Progress
    {
        QList<int> reagentsDone;
        QList<int> programsDone;
        bool namesSaved = false; // the names done are in Quenor.ini,
        int programsSaved = 0;   // and so are the first this many programs done
        bool failed = false;     // a byte no attempt confirmed,
        HistoryRecord failure;   // its record
        bool saveFailed = false; // Quenor.ini could not be written,
        QString saveError;       // for this reason
        QStringList items;       // the items done, for the operation's record
    };
    void run(const Plan &plan);
    // The transfer itself, in its progress window; how it ended.
    TransferMessages::Ending transfer(const Plan &plan, Progress &progress);
    // False when the operation is to end before the programs: a failure or a cancel.
    bool transferReagents(const Plan &plan, TransferAllDialog &dialog, WholeTransferWork &work,
                          StoreSaveQueue &saves, Progress &progress);
    void transferPrograms(const Plan &plan, TransferAllDialog &dialog, WholeTransferWork &work,
                          StoreSaveQueue &saves, Progress &progress);
    // Waits for the saves asked for; false, with the reason in progress, when one failed.
    static bool saved(StoreSaveQueue &saves, Progress &progress);
    QString report(const Plan &plan, const Progress &progress, TransferMessages::Ending ending,
                   TransferMessages::Cause cause) const;

    QPointer<TransferAllDialog> m_dialog;
    OverwriteCheck m_overwriteCheck;
};
