// Draws the History window on a sample history and saves a picture of it:
//   quenor-history-screenshot <folder>   writes history-window.png
// Run it under a real window system (for example xvfb-run) to see the fonts
// and the style a user sees.
#include "AppFixture.h"
#include "ScriptedDialogs.h"
#include "app/HistoryActions.h"
#include "app/HistoryTableModel.h"
#include "app/HistoryWindow.h"
#include "history/HistoryContent.h"
#include "history/HistoryFile.h"
#include "history/HistoryLog.h"
#include "print/PrintCommands.h"
#include "store/StoreFile.h"
#include "ui/CurrentProgramView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

class NoActions final : public HistoryActions
{
public:
    // Every restore and send does nothing and canSendChanged answers true: the screenshot needs
    // the History window drawn, not acted on.
    void restoreProgram(int, const ProgramRecord &) override {}
    void restoreName(int, const QByteArray &) override {}
    bool canSendChanged() const override { return true; }
    void sendChanged() override {}
};

class NoProgramView final : public CurrentProgramView
{
public:
    // Always reports program 1 as the current one, and showing it does nothing; PrintCommands is
    // built on this view.
    int CurrentProgramNumber() const override { return 1; }
    void showCurrentProgram() override {}
};

// A morning's work: everything read, a program changed and sent twice, a
// program imported whose send failed, a name renamed, a printout.
bool WriteSampleHistory(const QString &path, const ProgramStore &store)
{
    // Records are kept in the order they are appended; each program and name read by ReadAll also
    // adds an item line with that record's content digest, and those lines go into the single
    // ReadAll operation record appended after them.
    QList<HistoryRecord> records;
    QStringList items;
    for (int p : {1, 2, 5}) {
        records.append(ProgramHistoryRecord(HistoryOperation::ReadAll, p, store.Programs[p]));
        items.append(ItemLine(HistoryItemKind::Program, p, records.last().contentDigest));
    }
    records.append(NameHistoryRecord(HistoryOperation::ReadAll, 9, store.Reagents[9]));
    items.append(ItemLine(HistoryItemKind::Reagent, 9, records.last().contentDigest));
    records.append(OperationHistoryRecord(HistoryOperation::ReadAll, items));

    // A copy of program 1 with vial 3 at 45; the duration is recomputed after each edit, before a
    // record is built from the copy.
    ProgramRecord overnight = store.Programs[1];
    overnight.Vials[3].Temp = 45;
    RecomputeDuration(overnight);
    records.append(ProgramHistoryRecord(HistoryOperation::Send, 1, overnight));
    records.append(ProgramHistoryRecord(HistoryOperation::Export, 2, store.Programs[2]));
    ProgramRecord frozen = store.Programs[5];
    frozen.Name = FitName("Frozen sect.", false);
    records.append(ProgramHistoryRecord(HistoryOperation::Import, 7, frozen));
    // The same send as the record before, marked Failed at 37 with the reason "no reply".
    HistoryRecord failed = ProgramHistoryRecord(HistoryOperation::Send, 7, frozen);
    failed.outcome = HistoryOutcome::Failed;
    failed.failedAt = 37;
    failed.reason = QStringLiteral("no reply");
    records.append(failed);
    records.append(NameHistoryRecord(HistoryOperation::Send, 11, "Paraffin B"));
    records.append(
        OperationHistoryRecord(HistoryOperation::Print,
                               {ItemLine(HistoryItemKind::Program, 1, ProgramDigest(overnight))}));
    // A second edit after the printout gives program 1 a later send that differs from the first,
    // so the window has two sends of program 1 to compare.
    overnight.Vials[5].Agit = 4;
    overnight.Vials[5].Min = 30;
    RecomputeDuration(overnight);
    records.append(ProgramHistoryRecord(HistoryOperation::Send, 1, overnight));

    HistoryFile file(path);
    for (HistoryRecord &record : records) {
        // The first append that fails stops the writing, and main then exits with 1.
        if (!file.append(record))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A wrong argument count exits with 2, apart from the 1 returned when writing or drawing
    // fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: quenor-history-screenshot <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir folder;
    ProgramStore store = SampleStore();
    // The store file is written before the Settled copies and the edits below, so it holds the
    // plain sample store. Program 5 then differs from its settled copy in vial 2, and program 7 is
    // marked partly sent.
    store.AppPath = WithTrailingSeparator(folder.path());
    WriteStoreFile(store, folder.path());
    store.SettledPrograms = store.Programs;
    store.SettledReagents = store.Reagents;
    store.Programs[5].Vials[2].Min = 45;
    store.PartlySentPrograms[7] = true;
    // The history file is named from the same AppPath the store uses, inside the temporary folder
    // that is removed when main returns.
    const QString history = HistoryFileName(store.AppPath);
    if (!WriteSampleHistory(history, store))
        return 1;

    ScriptedDialogs dialogs;
    NoActions actions;
    NoProgramView view;
    HistoryLog log(store);
    PrintCommands printing(store, dialogs, view, log, nullptr);
    HistoryWindow window(store, history, actions, dialogs, printing);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The last send of program 1, against the send before it.
    auto *table = window.findChild<QTableView *>(QStringLiteral("lsRecords"));
    table->selectRow(0);
    window.findChild<QComboBox *>(QStringLiteral("cbCompare"))->setCurrentIndex(0);
    // The 100 ms wait gives the selection and the comparison time to be painted before the window
    // is grabbed.
    QTest::qWait(100);
    const QString file = out.filePath(QStringLiteral("history-window.png"));
    // grab renders the window into a pixmap, and save picks the PNG format from the .png suffix.
    if (!window.grab().save(file))
        return 1;
    std::printf("%s\n", qPrintable(file));
    return 0;
}
