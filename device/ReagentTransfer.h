#pragma once

#include "Transfer.h"
#include "TransferMessages.h"
#include "history/HistoryRecord.h"
#include "store/ProgramStore.h"

class Dialogs;
class HistoryLog;
class SerialLink;
class TransferView;

// Reads reagent names from the instrument into the store and sends them to
// it, one name or all 200, keeping the reagent list in step. A byte that no
// attempt confirms stops the transfer at once and the user is told: a read
// leaves the name as it was, a send is not saved as sent.
class ReagentTransfer : private Transfer
{
public:
    using Transfer::Transfer;

    // Reads name n into the store and its list line; it is not saved. A
    // failure puts "ERROR!" in the caption.
    bool ReadReagent(int n);
    // Sends name n as the store holds it, shows it in its list line and saves
    // the names. A name whose send failed stays in memory, unsent, and is not
    // saved.
    bool SendReagent(int n);

    // Reads names 1 to 200 until the last, a stop asked for with
    // StopReadAll() (after the name being read), or a name that fails; then
    // saves all 200 names: those read, and those not reached as last settled.
    void readAllReagents();
    void StopReadAll() { m_stopReadAll = true; }

private:
    // Reads name n; record tells how it went, for the history.
    bool readReagent(int n, HistoryRecord &record);
    void warnNotSaved(const char *title, const QString &error);

    bool m_stopReadAll = false;
};
