#pragma once

#include "Transfer.h"
#include "TransferMessages.h"
#include "history/HistoryRecord.h"
#include "store/ProgramStore.h"

class Dialogs;
class HistoryLog;
class SerialLink;
class TransferView;

// Reads one program from the instrument into the store, or sends one to it,
// with progress per byte, the program's section of Quenor.ini saved and the
// program shown again. A byte that no attempt confirms stops the transfer at
// once and the user is told: a read then leaves the store and Quenor.ini as
// they were, a send is not saved as sent. Every transfer, its failure
// included, is recorded in the history before the user is told how it ended.
class ProgramTransfer : private Transfer
{
public:
    using Transfer::Transfer;

    // True when every byte moved; the save's own failure is told to the user
    // and does not make the transfer fail.
    bool ReadProgram(int p);
    bool SendProgram(int p);

private:
    // Saves program p and shows it again; it is settled (nothing to lose at
    // exit) even when the save fails, since the instrument holds it. record
    // is the transfer's, written before the user hears of a failed save.
    void saveAndShow(int p, const char *title, const HistoryRecord &record);
};
