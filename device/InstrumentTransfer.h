#pragma once

#include "TransferMessages.h"
#include "store/ProgramStore.h"

#include <QPointer>

class Dialogs;
class SerialLink;
class StoreSaveQueue;
class TransferAllDialog;
class TransferView;
class WholeTransferWork;

// Copies the whole instrument onto this PC, or this PC's reagent names and
// programs onto the instrument, in one operation the user watches in a
// progress window and can cancel: the 200 names first, then programs 1 to 99,
// each saved to Quenor.ini as it completes (the names once all are done),
// while the next one moves. A byte that no attempt confirms, or a save that
// fails, stops the whole operation; nothing read half is committed, nothing
// sent half is saved as sent. Each program and name is read or sent exactly
// as a single transfer of it would be.
class InstrumentTransfer
{
public:
    InstrumentTransfer(SerialLink &link, ProgramStore &store, TransferView &view, Dialogs &dialogs);

    // Both ask first where something could be lost and tell the user how the
    // operation ended.
    void readAll();
    void sendAll();
    // Asks a running operation to stop after the current program or name.
    void cancel();

private:
    struct Progress
    {
        int reagentsDone = 0;
        int programsDone = 0;
        bool namesSaved = false; // the names done are in Quenor.ini,
        int programsSaved = 0;   // and so are programs 1 to this one
        bool failed = false;     // a byte no attempt confirmed
        bool saveFailed = false; // Quenor.ini could not be written,
        QString saveError;       // for this reason
    };
    void run(TransferMessages::Direction direction);
    // False when the operation is to end before the programs: a failure or a cancel.
    bool transferReagents(TransferMessages::Direction direction, TransferAllDialog &dialog,
                          WholeTransferWork &work, StoreSaveQueue &saves, Progress &progress);
    void transferPrograms(TransferMessages::Direction direction, TransferAllDialog &dialog,
                          WholeTransferWork &work, StoreSaveQueue &saves, Progress &progress);
    // Waits for the saves asked for; false, with the reason in progress, when one failed.
    static bool saved(StoreSaveQueue &saves, Progress &progress);

    SerialLink &m_link;
    ProgramStore &m_store;
    TransferView &m_view;
    Dialogs &m_dialogs;
    QPointer<TransferAllDialog> m_dialog;
};
