#include "InstrumentTransfer.h"

#include "DeviceMemory.h"
#include "MemoryMap.h"
#include "MemoryTransfer.h"
#include "SerialLink.h"
#include "TransferAllDialog.h"
#include "TransferView.h"

#include "store/StoreFile.h"
#include "ui/Dialogs.h"

using namespace TransferMessages;

namespace {

// Progress units: a reagent name is its 13 bytes, a program the 138 of a
// whole one, however many of them a read takes.
constexpr qint64 ReagentUnits = NameWidth;
constexpr qint64 ProgramUnits = ProgramTransferBytes;
constexpr qint64 TotalUnits = ReagentCount * ReagentUnits + ProgramCount * ProgramUnits;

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

void InstrumentTransfer::ReadAll()
{
    const QList<int> changed = ChangedPrograms(m_store);
    if (!changed.isEmpty() &&
        m_dialogs.message(m_view.transferWindow(), QString::fromLatin1(ReadAllTitle),
                          ReadAllQuestion(changed), Dialogs::Icon::Question,
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    run(Direction::Read);
}

void InstrumentTransfer::SendAll()
{
    if (m_dialogs.message(m_view.transferWindow(), QString::fromLatin1(SendAllTitle),
                          SendAllQuestion(), Dialogs::Icon::None,
                          Dialogs::Buttons::YesNo) != Dialogs::Answer::Yes)
        return;
    run(Direction::Send);
}

void InstrumentTransfer::Cancel()
{
    if (m_dialog)
        m_dialog->requestCancel();
}

void InstrumentTransfer::run(Direction direction)
{
    TransferAllDialog dialog(QString::fromLatin1(TitleOf(direction)), m_view.transferWindow());
    m_dialog = &dialog;
    dialog.show();

    Progress progress;
    if (transferReagents(direction, dialog, progress))
        transferPrograms(direction, dialog, progress);
    const bool cancelled =
        !progress.failed && dialog.cancelRequested() && progress.programsDone < ProgramCount;
    dialog.hide();
    m_dialog = nullptr;

    // What the window shows follows the store: every reagent name and the current program.
    m_view.showReagentNames();
    m_view.txtReadProgram_Change();
    // A file that could not be saved has been told of; the operation stopped there.
    if (progress.saveFailed)
        return;

    const Ending ending = progress.failed ? Ending::Failed
                          : cancelled     ? Ending::Cancelled
                                          : Ending::Complete;
    const Cause cause = m_link.isOpen() ? Cause::NoAnswer : Cause::ConnectionLost;
    m_dialogs.message(
        m_view.transferWindow(), QString::fromLatin1(TitleOf(direction)),
        WholeTransferReport(direction, ending, progress.reagentsDone, progress.programsDone, cause),
        progress.failed ? Dialogs::Icon::Exclamation : Dialogs::Icon::Information,
        Dialogs::Buttons::Ok);
}

bool InstrumentTransfer::transferReagents(Direction direction, TransferAllDialog &dialog,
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
        progress.reagentsDone = n;
        dialog.showProgress(n * ReagentUnits, TotalUnits);
    }
    if (progress.reagentsDone > 0 && !save(0, TitleOf(direction)))
        progress.saveFailed = true;
    return !progress.failed && !progress.saveFailed && progress.reagentsDone == ReagentCount;
}

void InstrumentTransfer::transferPrograms(Direction direction, TransferAllDialog &dialog,
                                          Progress &progress)
{
    const RunCommand run = CommandsOver(m_link);
    const qint64 before = ReagentCount * ReagentUnits;
    for (int p = 1; p <= ProgramCount && !dialog.cancelRequested(); ++p) {
        dialog.showItem(ProgramItem(p));
        const qint64 start = before + (p - 1) * ProgramUnits;
        const ByteProgress bytes = [&dialog, start](int done, int total) {
            dialog.showProgress(start + done * ProgramUnits / total, TotalUnits);
        };
        bool complete = false;
        if (direction == Direction::Read) {
            ProgramRecord program;
            complete = ReadProgramMemory(run, p, program, bytes, UnnamedPrograms::Skip).complete;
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
        if (!save(p, TitleOf(direction))) {
            progress.saveFailed = true;
            return;
        }
        MarkSettled(m_store, p);
    }
}

bool InstrumentTransfer::save(int number, const char *title)
{
    QString error;
    if (SaveStore(m_store, number, &error))
        return true;
    m_dialogs.message(m_view.transferWindow(), QString::fromLatin1(title),
                      NotSaved(StoreFileName(m_store.AppPath), error), Dialogs::Icon::Exclamation,
                      Dialogs::Buttons::Ok);
    return false;
}
