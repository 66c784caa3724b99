/*
 * Runs the comparisons of this PC's program store with the instrument or with a file, and the
 * actions taken from the comparison window. Each comparison fills a CompareResult. Its other copy
 * starts as a copy of this PC's store and then gets what was read. It is compared item by item
 * against the history's last agreed versions, and then CompareWindow shows it. The window calls
 * back into takeFromOther, sendToQuenor and compareAgain. mayOverwrite is the check a send runs
 * first.
 */
#include "app/CompareCommands.h"

#include "app/CompareWindow.h"
#include "device/InstrumentTransfer.h"
#include "device/TransferMessages.h"
#include "device/TransferView.h"
#include "files/ProgramFile.h"
#include "history/HistoryCheck.h"
#include "history/HistoryContent.h"
#include "history/HistoryLog.h"
#include "store/IniFile.h"
#include "store/StoreFile.h"
#include "store/StoreHelpers.h"
#include "store/Win1252.h"
#include "ui/CurrentProgramView.h"
#include "ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>

using namespace TransferMessages;

namespace {

// Title of the instrument read's progress; CompareFileTitle titles the warning for an unreadable
// file.
const auto CompareQuenorTitle = QStringLiteral("Compare with Quenor");
const auto CompareFileTitle = QStringLiteral("Compare with File");
// A store file is about 170 KB; anything much larger is not one.
constexpr qint64 MaxStoreFileSize = 16 * 1024 * 1024;

// "Program05, Reagent 007": the items that differ, programs first.
QString Differing(const QList<ItemComparison> &items)
{
    // An item whose kind is not Program is counted as a reagent; items that are the same are left
    // out, so an all-same list gives two empty lists.
    QList<int> programs;
    QList<int> reagents;
    for (const ItemComparison &item : items) {
        if (item.same())
            continue;
        (item.kind == HistoryItemKind::Program ? programs : reagents).append(item.number);
    }
    return UnsentChanges(programs, reagents);
}

// Reads a store file other than the one in use: the names and every program.
bool ReadStoreFile(const QString &fileName, ProgramStore &store)
{
    // QFileInfo gives size 0 for a missing file, which passes here and is then refused by FileOk.
    if (QFileInfo(fileName).size() > MaxStoreFileSize)
        return false;
    IniFile ini(fileName);
    if (!ini.FileOk())
        return false;
    // Only a file with a section of the store file is taken for one.
    QByteArray probe;
    // Without this probe any readable INI file would load as a store. The first reagent key is
    // tried, then each program's Name, and the loop ends at the first hit.
    bool any = false;
    ini.setSectionName("Reagents");
    any = ini.ReadString(ReagentKeyName(1), probe) == IniFile::ReadOk;
    for (int p = 1; p <= ProgramCount && !any; ++p) {
        ini.setSectionName(ProgramSectionName(p));
        any = ini.ReadString("Name", probe) == IniFile::ReadOk;
    }
    if (!any)
        return false;
    LoadReagents(store.Reagents, ini);
    for (int p = 1; p <= ProgramCount; ++p)
        LoadProgram(store.Programs[p], ini, ProgramSectionName(p));
    return true;
}

} // namespace

CompareCommands::CompareCommands(ProgramStore &store, InstrumentTransfer &transfer,
                                 HistoryLog &history, Dialogs &dialogs, TransferView &view,
                                 CurrentProgramView &current, PrintCommands &printing,
                                 QWidget *window, std::function<bool()> canSend,
                                 std::function<void(const QList<int> &, const QList<int> &)> send)
    : m_store(store)
    , m_transfer(transfer)
    , m_history(history)
    , m_dialogs(dialogs)
    , m_view(view)
    , m_current(current)
    , m_printing(printing)
    , m_parent(window)
    , m_canSend(std::move(canSend))
    , m_send(std::move(send))
{}

CompareCommands::~CompareCommands() = default;

LastAgreed CompareCommands::lastAgreed() const
{
    // The history file is read afresh on every call, so records written since the last compare
    // count.
    HistoryContents history;
    ReadHistory(m_history.path(), history);
    return LastAgreedFrom(history.records);
}

void CompareCommands::compareWithQuenor()
{
    // What the history says the two last agreed on is known before the first
    // byte, so that the window opens as soon as the last one is in.
    const LastAgreed agreed = lastAgreed();
    CompareResult result;
    result.source = CompareResult::Source::Quenor;
    result.otherName = QStringLiteral("Quenor");
    // Starting from this PC's copy, what is not read keeps this PC's values. Only the numbers the
    // read returned are passed to CompareStores, so a stopped read still compares what arrived.
    result.other = m_store;
    const InstrumentTransfer::ScratchRead read = m_transfer.readInto(
        result.other, NumbersUpTo(ReagentCount), NumbersUpTo(ProgramCount), CompareQuenorTitle);
    result.items =
        CompareStores(m_store, result.other, {read.programsRead, read.reagentsRead}, agreed);
    if (read.ending == Ending::Failed)
        result.stopped = QStringLiteral("Stopped at ") + read.stoppedAt + QStringLiteral(": ") +
                         CauseText(read.cause) + u'.';
    else if (read.ending == Ending::Cancelled)
        result.stopped = QStringLiteral("Cancelled before ") + read.stoppedAt + u'.';

    // A complete read keeps the outcome OperationHistoryRecord gives. A failed one puts the stop
    // text before the reason, and a cancelled one keeps the reason unchanged.
    HistoryRecord record = OperationHistoryRecord(HistoryOperation::Compare, read.items);
    const QString differing = Differing(result.items);
    record.reason = differing.isEmpty() ? QStringLiteral("all the same")
                                        : QStringLiteral("different: ") + differing;
    if (read.ending == Ending::Failed) {
        record.outcome = HistoryOutcome::Failed;
        record.reason = result.stopped + QStringLiteral(" ") + record.reason;
    } else if (read.ending == Ending::Cancelled) {
        record.outcome = HistoryOutcome::Cancelled;
    }
    m_history.record(record);
    show(std::move(result));
}

void CompareCommands::compareWithFile()
{
    const QString fileName = m_dialogs.openFileName(
        m_parent, QStringLiteral("Compare with File..."), m_lastFileName,
        QStringLiteral("Program or store files (*.txt *.ini);;All files (*)"));
    // An empty name means the file dialog was cancelled; nothing is remembered or compared.
    if (fileName.isEmpty())
        return;
    m_lastFileName = fileName;
    CompareResult result;
    result.source = CompareResult::Source::File;
    result.otherName = QDir::toNativeSeparators(fileName);
    result.other = m_store;
    ComparedItems items;
    // A program file is tried first, and the store file probe runs only when that fails. A program
    // file replaces just the current program's number in the copy, so only that program is
    // compared.
    if (const std::optional<ProgramRecord> program = ReadProgramFile(fileName)) {
        const int p = m_current.CurrentProgramNumber();
        result.other.Programs[p] = *program;
        items.programs = {p};
    } else if (ReadStoreFile(fileName, result.other)) {
        items = AllItems();
    } else {
        m_dialogs.warn(m_parent, CompareFileTitle,
                       QStringLiteral("This is neither a program file nor a store file."));
        return;
    }
    result.items = CompareStores(m_store, result.other, items, lastAgreed());
    show(std::move(result));
}

bool CompareCommands::mayOverwrite(const QList<int> &programs, const QString &title)
{
    // Only programs with a last agreed version can be checked; the others never block the send.
    // With none of them, the instrument is not read at all.
    const LastAgreed agreed = lastAgreed();
    QList<int> known;
    for (const int p : programs) {
        if (agreed.programs[p])
            known.append(p);
    }
    if (known.isEmpty())
        return true;
    ProgramStore instrument = m_store;
    // Reads no reagents, only the known programs, into a copy, so this PC's store is untouched.
    const InstrumentTransfer::ScratchRead read = m_transfer.readInto(instrument, {}, known, title);
    if (read.ending != Ending::Complete) {
        // Unchecked, the send does not go on.
        m_dialogs.warn(m_parent, title,
                       read.ending == Ending::Cancelled
                           ? QStringLiteral("Cancelled before ") + read.stoppedAt +
                                 QStringLiteral(". Nothing has been sent.")
                           : QStringLiteral("The Quenor could not be checked before the send: ") +
                                 CauseText(read.cause) + QStringLiteral(" at ") + read.stoppedAt +
                                 QStringLiteral(". Nothing has been sent."));
        return false;
    }
    QList<int> changed;
    for (const int p : known) {
        // A program counts as changed when the instrument's copy has any field difference from the
        // version last agreed, not from this PC's.
        if (!ProgramDifferences(*agreed.programs[p], instrument.Programs[p]).isEmpty())
            changed.append(p);
    }
    if (changed.isEmpty())
        return true;
    // Example: when changed holds only program 3, the text uses has and it; two or more programs
    // use have and them.
    const QString names = UnsentChanges(changed, {});
    const Dialogs::Answer answer = m_dialogs.message(
        m_parent, title,
        names + (changed.size() == 1 ? QStringLiteral(" has") : QStringLiteral(" have")) +
            QStringLiteral(" been changed on the Quenor since this PC last read or sent ") +
            (changed.size() == 1 ? QStringLiteral("it") : QStringLiteral("them")) +
            QStringLiteral(", and sending overwrites those changes.\r\n\r\nCompare with the "
                           "Quenor first?"),
        Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel);
    // Yes runs the compare and stops the send; No lets it go on; Cancel stops it.
    if (answer == Dialogs::Answer::Yes)
        compareWithQuenor();
    return answer == Dialogs::Answer::No;
}

void CompareCommands::takeFromOther(const CompareResult &result, const QList<int> &programs,
                                    const QList<int> &reagents)
{
    const bool quenor = result.source == CompareResult::Source::Quenor;
    const QString title =
        quenor ? QStringLiteral("Take from Quenor") : QStringLiteral("Take from File");
    if (programs.isEmpty() && reagents.isEmpty())
        return;
    const QString items = UnsentChanges(programs, reagents);
    if (!m_dialogs.ask(m_parent, title,
                       items + QStringLiteral(" on this PC will be replaced by ") +
                           (quenor ? QStringLiteral("those stored on the Quenor")
                                   : QStringLiteral("those in ") + result.otherName) +
                           QStringLiteral(". Are you sure?")))
        return;
    // From the instrument, as a read that was just made: settled and saved.
    // From a file, as an import: a change on this PC, not yet sent.
    const HistoryOperation operation = quenor ? HistoryOperation::Take : HistoryOperation::Import;
    QString notSaved;
    // Reagent names are copied first. From the instrument, each becomes settled and loses its
    // partly-sent mark, so it no longer shows as unsent.
    for (const int n : reagents) {
        m_store.Reagents[n] = result.other.Reagents[n];
        if (quenor) {
            MarkReagentSettled(m_store, n);
            m_store.PartlySentReagents[n] = false;
        }
    }
    bool namesSaved = true;
    QString error;
    // Names are saved once, with program argument 0, and only when taken from the instrument; a
    // file import stays an unsaved change.
    if (quenor && !reagents.isEmpty())
        namesSaved = SaveStore(m_store, 0, &error);
    // Each taken name gets its own record; a failed save marks all of them NotSaved with the same
    // error.
    for (const int n : reagents) {
        HistoryRecord record = NameHistoryRecord(operation, n, m_store.Reagents[n]);
        if (!namesSaved) {
            record.outcome = HistoryOutcome::NotSaved;
            record.reason = error;
        }
        m_history.record(record);
    }
    if (!namesSaved)
        notSaved = error;
    // Each program taken from the instrument is settled and saved on its own, so one failed save
    // does not stop the others. notSaved keeps the last error seen, from the names or a program.
    for (const int p : programs) {
        m_store.Programs[p] = result.other.Programs[p];
        HistoryRecord record = ProgramHistoryRecord(operation, p, m_store.Programs[p]);
        if (quenor) {
            MarkSettled(m_store, p);
            m_store.PartlySentPrograms[p] = false;
            QString programError;
            if (!SaveStore(m_store, p, &programError)) {
                record.outcome = HistoryOutcome::NotSaved;
                record.reason = programError;
                notSaved = programError;
            }
        }
        m_history.record(record);
    }
    m_view.showReagentNames();
    m_view.showCurrentProgram();
    if (!notSaved.isEmpty())
        m_dialogs.warn(m_parent, title, NotSaved(StoreFileName(m_store.AppPath), notSaved));
}

void CompareCommands::sendToQuenor(const QList<int> &programs, const QList<int> &reagents)
{
    // m_send takes the reagents first, the reverse of this method's order; an empty choice sends
    // nothing.
    if (!programs.isEmpty() || !reagents.isEmpty())
        m_send(reagents, programs);
}

QList<ItemComparison> CompareCommands::compareAgain(const ProgramStore &other,
                                                    const ComparedItems &items) const
{
    // lastAgreed is read again, so a take or send since the first compare changes what counts as
    // changed.
    return CompareStores(m_store, other, items, lastAgreed());
}

void CompareCommands::show(CompareResult result)
{
    // Assigning the unique_ptr destroys any previous comparison window, so only one is open at a
    // time; show does not block.
    m_window =
        std::make_unique<CompareWindow>(std::move(result), *this, m_store, m_printing, m_parent);
    m_window->show();
}
