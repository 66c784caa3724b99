#pragma once

#include "TransferMessages.h"
#include "store/ProgramStore.h"

class Dialogs;
class SerialLink;
class TransferView;

// Reads one program from the instrument into the store, or sends one to it,
// with progress per byte, the program's section of Quenor.ini saved and the
// program shown again. A byte that no attempt confirms stops the transfer at
// once and the user is told: a read then leaves the store and Quenor.ini as
// they were, a send is not saved as sent.
class ProgramTransfer
{
public:
    ProgramTransfer(SerialLink &link, ProgramStore &store, TransferView &view, Dialogs &dialogs);

    // True when every byte moved; the save's own failure is told to the user
    // and does not make the transfer fail.
    bool ReadProgram(int p);
    bool SendProgram(int p);

private:
    TransferMessages::Cause causeOfFailure() const;
    // Saves program p and shows it again; it is settled (nothing to lose at
    // exit) even when the save fails, since the instrument holds it.
    void saveAndShow(int p, const char *title);

    SerialLink &m_link;
    ProgramStore &m_store;
    TransferView &m_view;
    Dialogs &m_dialogs;
};
