/*
 * Moves one program between the instrument and the store, showing byte progress and clearing it at
 * the end. A complete read replaces the program and a complete send clears its partly-sent flag;
 * both then pass through saveAndShow. saveAndShow saves, records the history, marks the program
 * settled and warns when the save fails. An incomplete transfer is recorded as stopped with its
 * cause and warned of.
 */
#include "ProgramTransfer.h"

#include "DeviceMemory.h"
#include "SerialLink.h"
#include "TransferMessages.h"
#include "TransferRecords.h"
#include "TransferView.h"
#include "device/core/MemoryMap.h"
#include "device/core/MemoryTransfer.h"

#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "store/StoreFile.h"
#include "ui/Dialogs.h"

using namespace TransferMessages;

bool ProgramTransfer::ReadProgram(int p)
{
    m_view.showProgramProgress(0, ProgramTransferBytes);
    ProgramRecord program;
    // The program is read into a local record, so a transfer that stops leaves m_store.Programs[p]
    // as it was.
    const TransferResult result =
        ReadProgramMemory(CommandsOver(m_link), p, program,
                          [this](int done, int total) { m_view.showProgramProgress(done, total); });
    if (!result.complete) {
        m_view.showProgramProgress(0, 0);
        // The stopped record carries the store's program unchanged, since nothing was read in
        // full.
        m_history.record(
            Stopped(ProgramHistoryRecord(HistoryOperation::Read, p, m_store.Programs[p]), result,
                    causeOfFailure()));
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(ReadProgramTitle),
                       ProgramNotRead(p, causeOfFailure()));
        return false;
    }
    m_store.Programs[p] = program;
    // After a full read the instrument and the store agree, so an earlier partial send no longer
    // counts.
    m_store.PartlySentPrograms[p] = false;
    saveAndShow(p, ReadProgramTitle, ProgramHistoryRecord(HistoryOperation::Read, p, program));
    return true;
}

bool ProgramTransfer::SendProgram(int p)
{
    m_view.showProgramProgress(0, ProgramTransferBytes);
    // The image is taken now: what the window does meanwhile cannot change what goes out.
    const ProgramRecord program = m_store.Programs[p];
    const TransferResult result =
        SendProgramMemory(CommandsOver(m_link), p, program,
                          [this](int done, int total) { m_view.showProgramProgress(done, total); });
    if (!result.complete) {
        m_view.showProgramProgress(0, 0);
        // Set before the history and the warning, so the store keeps the program flagged as not
        // fully on the instrument.
        m_store.PartlySentPrograms[p] = true;
        m_history.record(Stopped(ProgramHistoryRecord(HistoryOperation::Send, p, program), result,
                                 causeOfFailure()));
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(SendProgramTitle),
                       ProgramNotSent(p, program.Name, causeOfFailure()));
        return false;
    }
    m_store.PartlySentPrograms[p] = false;
    saveAndShow(p, SendProgramTitle, ProgramHistoryRecord(HistoryOperation::Send, p, program));
    return true;
}

void ProgramTransfer::saveAndShow(int p, const char *title, const HistoryRecord &record)
{
    QString error;
    const bool saved = SaveStore(m_store, p, &error);
    // The same error text fills both the not-saved history record and the warning below.
    m_history.record(saved ? record : NotSavedRecord(record, error));
    m_view.showCurrentProgram();
    // The program is as the instrument holds it, saved or not: nothing to lose at exit.
    MarkSettled(m_store, p);
    m_view.showProgramProgress(0, 0);
    if (!saved) {
        m_dialogs.warn(m_view.transferWindow(), QString::fromLatin1(title),
                       NotSaved(StoreFileName(m_store.AppPath), error));
    }
}
