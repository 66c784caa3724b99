#include "ReagentTransfer.h"

#include "DeviceMemory.h"
#include "SerialLink.h"
#include "TransferView.h"
#include "device/core/MemoryTransfer.h"

#include "store/StoreFile.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>

using namespace TransferMessages;

ReagentTransfer::ReagentTransfer(SerialLink &link, ProgramStore &store, TransferView &view,
                                 Dialogs &dialogs)
    : m_link(link)
    , m_store(store)
    , m_view(view)
    , m_dialogs(dialogs)
{}

bool ReagentTransfer::ReadReagent(int n)
{
    return readReagent(n, true);
}

bool ReagentTransfer::readReagent(int n, bool tellFailure)
{
    QByteArray name;
    if (!ReadReagentMemory(CommandsOver(m_link), n, name).complete) {
        m_view.showReadError();
        if (tellFailure)
            m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(ReadReagentTitle),
                           ReagentNotRead(n, causeOfFailure()));
        return false;
    }
    m_store.Reagents[n] = name;
    MarkReagentSettled(m_store, n);
    m_view.showReagentLine(n);
    return true;
}

bool ReagentTransfer::SendReagent(int n)
{
    const bool sent = SendReagentMemory(CommandsOver(m_link), n, m_store.Reagents[n]).complete;
    // The list shows the name the store now holds, sent or not.
    m_view.showReagentLine(n);
    if (!sent) {
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(SendReagentTitle),
                       ReagentNotSent(n, m_store.Reagents[n], causeOfFailure()));
        return false;
    }
    MarkReagentSettled(m_store, n);
    saveNames(SendReagentTitle);
    return true;
}

void ReagentTransfer::readAllReagents()
{
    m_stopReadAll = false;
    int failed = 0;
    for (int n = 1; n <= ReagentCount; ++n) {
        if (!readReagent(n, false)) {
            failed = n;
            break;
        }
        m_view.showReagentProgress(n);
        // A click on "Stop" arrives here or during the transactions.
        QCoreApplication::processEvents();
        if (m_stopReadAll)
            break;
    }
    m_stopReadAll = false;
    saveNames(ReadAllReagentsTitle);
    if (failed > 0)
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(ReadAllReagentsTitle),
                       ReadAllStopped(failed, causeOfFailure()));
}

Cause ReagentTransfer::causeOfFailure() const
{
    return m_link.isOpen() ? Cause::NoAnswer : Cause::ConnectionLost;
}

void ReagentTransfer::saveNames(const char *title)
{
    QString error;
    if (!SaveStore(m_store, 0, &error))
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(title),
                       NotSaved(StoreFileName(m_store.AppPath), error));
}
