#pragma once

#include "TransferMessages.h"

class Dialogs;
class HistoryLog;
class SerialLink;
class TransferView;
struct ProgramStore;

// What every transfer works with: the link to the instrument, the store it
// reads into or sends from, the window it shows its progress in, the dialogs
// its messages go through and the history it records what moved in.
class Transfer
{
public:
    Transfer(SerialLink &link, ProgramStore &store, TransferView &view, Dialogs &dialogs,
             HistoryLog &history)
        : m_link(link)
        , m_store(store)
        , m_view(view)
        , m_dialogs(dialogs)
        , m_history(history)
    {}

protected:
    // Why a transfer stopped: the port closed under it, or the instrument did
    // not answer correctly.
    TransferMessages::Cause causeOfFailure() const;

    SerialLink &m_link;
    ProgramStore &m_store;
    TransferView &m_view;
    Dialogs &m_dialogs;
    HistoryLog &m_history;
};
