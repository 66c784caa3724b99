#include "InstrumentTransfer.h"

#include "DeviceMemory.h"
#include "SerialLink.h"
#include "StoreSaveQueue.h"
#include "TransferAllDialog.h"
#include "TransferView.h"
#include "device/core/MemoryMap.h"
#include "device/core/MemoryTransfer.h"
#include "device/core/WholeTransferWork.h"

#include "store/StoreFile.h"
#include "ui/Dialogs.h"

using namespace TransferMessages;

namespace {

const char *TitleOf(Direction direction)
{
    return direction == Direction::Read ? ReadAllTitle : SendAllTitle;
}

} // namespace

InstrumentTransfer::InstrumentTransfer(SerialLink &link, ProgramStore &store, TransferView &view,
                                       Dialogs &dialogs)
    : m_link(link)
    , m_store(store)
    , m_view(view)
    , m_dialogs(dialogs)
{}

void InstrumentTransfer::readAll()
{
    const QString unsent = UnsentChanges(ChangedPrograms(m_store), ChangedReagents(m_store));
    if (!unsent.isEmpty() &&
        !m_dialogs.ask(m_view.transferWindow(), QString::fromLatin1(ReadAllTitle),
                       ReadAllQuestion(unsent)))
        return;
    run(Direction::Read);
}

void InstrumentTransfer::sendAll()
{
    if (!m_dialogs.ask(m_view.transferWindow(), QString::fromLatin1(SendAllTitle),
                       SendAllQuestion(), Dialogs::Icon::None))
        return;
    run(Direction::Send);
}

void InstrumentTransfer::cancel()
{
    if (m_dialog)
        m_dialog->requestCancel();
}

void InstrumentTransfer::run(Direction direction)
{
    TransferAllDialog dialog(QString::fromLatin1(TitleOf(direction)), m_view.transferWindow());
    m_dialog = &dialog;
    dialog.show();

    WholeTransferWork work(direction == Direction::Read ? WholeTransferWork::Kind::Read
                                                        : WholeTransferWork::Kind::Send,
                           m_store);
    Progress progress;
    StoreSaveQueue saves;
    if (transferReagents(direction, dialog, work, saves, progress))
        transferPrograms(direction, dialog, work, saves, progress);
    if (saved(saves, progress))
        progress.programsSaved = progress.programsDone;
    const bool cancelled =
        !progress.failed && dialog.cancelRequested() && progress.programsDone < ProgramCount;
    dialog.hide();
    m_dialog = nullptr;

    // What the window shows follows the store: every reagent name and the current program.
    m_view.showReagentNames();
    m_view.showCurrentProgram();

    const bool notSaved = progress.saveFailed;
    const Ending ending = progress.failed ? Ending::Failed
                          : cancelled     ? Ending::Cancelled
                          : notSaved      ? Ending::NotSaved
                                          : Ending::Complete;
    const Cause cause = m_link.isOpen() ? Cause::NoAnswer : Cause::ConnectionLost;
    const QString report =
        WholeTransferReport(direction, ending, progress.reagentsDone, progress.programsDone, cause);
    const QString text =
        notSaved ? NotSaved(StoreFileName(m_store.AppPath), progress.saveError,
                            report + QStringLiteral("\r\n\r\n") +
                                WhatWasSaved(direction, progress.reagentsDone, progress.namesSaved,
                                             progress.programsDone, progress.programsSaved))
                 : report;
    m_dialogs.message(m_view.transferWindow(), QString::fromLatin1(TitleOf(direction)), text,
                      progress.failed || notSaved ? Dialogs::Icon::Exclamation
                                                  : Dialogs::Icon::Information,
                      Dialogs::Buttons::Ok);
}

bool InstrumentTransfer::transferReagents(Direction direction, TransferAllDialog &dialog,
                                          WholeTransferWork &work, StoreSaveQueue &saves,
                                          Progress &progress)
{
    const RunCommand run = CommandsOver(m_link);
    for (int n = 1; n <= ReagentCount && !dialog.cancelRequested(); ++n) {
        dialog.showItem(ReagentItem(n));
        bool complete = false;
        if (direction == Direction::Read) {
            QByteArray name;
            complete = ReadReagentMemory(run, n, name).complete;
            if (complete)
                m_store.Reagents[n] = name;
        } else {
            complete = SendReagentMemory(run, n, m_store.Reagents[n]).complete;
        }
        if (!complete) {
            progress.failed = true;
            break;
        }
        MarkReagentSettled(m_store, n);
        progress.reagentsDone = n;
        work.reagentsDone(n);
        dialog.showProgress(work.done(), work.total());
    }
    // The names are saved before any program moves: nothing more is read or
    // sent when the file cannot be written.
    if (progress.reagentsDone > 0) {
        saves.save(m_store, 0);
        progress.namesSaved = saved(saves, progress);
    }
    return !progress.failed && !progress.saveFailed && progress.reagentsDone == ReagentCount;
}

void InstrumentTransfer::transferPrograms(Direction direction, TransferAllDialog &dialog,
                                          WholeTransferWork &work, StoreSaveQueue &saves,
                                          Progress &progress)
{
    const RunCommand run = CommandsOver(m_link);
    for (int p = 1; p <= ProgramCount && !dialog.cancelRequested(); ++p) {
        dialog.showItem(ProgramItem(p));
        const ByteProgress bytes = [&dialog, &work, p](int done, int total) {
            work.programProgress(p, done, total);
            dialog.showProgress(work.done(), work.total());
        };
        bool complete = false;
        if (direction == Direction::Read) {
            ProgramRecord program;
            complete = ReadProgramMemory(run, p, program, bytes).complete;
            if (complete)
                m_store.Programs[p] = program;
        } else {
            complete = SendProgramMemory(run, p, m_store.Programs[p], bytes).complete;
        }
        if (!complete) {
            progress.failed = true;
            return;
        }
        progress.programsDone = p;
        // The program is as the instrument holds it, saved or not: nothing to lose at exit.
        MarkSettled(m_store, p);
        // The save of the program before has long ended: the line never waits for
        // the disk, and a failed save stops the operation one program later.
        if (!saved(saves, progress))
            return;
        progress.programsSaved = p - 1;
        saves.save(m_store, p);
    }
}

bool InstrumentTransfer::saved(StoreSaveQueue &saves, Progress &progress)
{
    QString error;
    if (saves.finish(&error))
        return true;
    progress.saveFailed = true;
    progress.saveError = error;
    return false;
}
