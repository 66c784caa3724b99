/*
 * Tests the history window on a history file in a temporary folder, without the main window. init
 * builds a memory store, a store file and a six-record history that differ from each other in
 * known ways, then constructs HistoryLog, PrintCommands and HistoryWindow on them, with
 * ScriptedDialogs answering every dialog and FakeActions recording restores and sends. Tests show
 * the window, which is when it reads the file, choose records by sequence through the table model,
 * and check the record table, filters, chain label, content view, version comparisons, restore,
 * the not-sent list, CSV export and printing. cleanup fails the test if a scripted answer was left
 * over or missing.
 */
#include "AppFixture.h"
#include "PdfWords.h"
#include "ScriptedDialogs.h"
#include "app/HistoryActions.h"
#include "app/HistoryTableModel.h"
#include "app/HistoryWindow.h"
#include "history/HistoryCheck.h"
#include "history/HistoryContent.h"
#include "history/HistoryFile.h"
#include "history/HistoryLine.h"
#include "history/HistoryLog.h"
#include "history/HistoryPlatform.h"
#include "print/PrintCommands.h"
#include "store/StoreFile.h"
#include "ui/CurrentProgramView.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// What the main window would do, written down.
class FakeActions final : public HistoryActions
{
public:
    // Each restore call is appended in order, so a test can check how many came and with which
    // number and content.
    QList<std::pair<int, ProgramRecord>> programs;
    QList<std::pair<int, QByteArray>> names;
    // canSendChanged returns canSend, and sends counts calls to sendChanged; the tests below
    // expect the Send button to be enabled only when canSend is true and something is listed.
    bool canSend = false;
    int sends = 0;
    // Runs at each restore, as the main window records it.
    std::function<void()> onRestore;

    void restoreProgram(int p, const ProgramRecord &program) override
    {
        programs.append({p, program});
        // onRestore lets a test append a Restore record from inside the call, so the window's
        // re-read after a restore finds one more record.
        if (onRestore)
            onRestore();
    }
    void restoreName(int n, const QByteArray &name) override
    {
        names.append({n, name});
        if (onRestore)
            onRestore();
    }
    bool canSendChanged() const override { return canSend; }
    void sendChanged() override { ++sends; }
};

// PrintCommands needs a current-program view; this one always names program 1 and shows nothing.
class NoProgramView final : public CurrentProgramView
{
public:
    int CurrentProgramNumber() const override { return 1; }
    void showCurrentProgram() override {}
};

// Program 1 as it was sent: vial 3 heated to 45°C.
ProgramRecord SentOvernight()
{
    // Only vial 3's temperature differs from the sample, so comparing record 3 with record 1
    // yields a single row: 45°C against H/C off.
    ProgramRecord program = SampleStore().Programs[1];
    program.Vials[3].Temp = 45;
    return program;
}

// The sample history, records 1 to 6 in this order:
//   1 read program 1 ("Overnight")       4 send all, failed at byte 37: no reply
//   2 read reagent 9 ("Xylene")          5 import program 2 ("Biopsy short", LM)
//   3 send program 1 (vial 3 at 45°C)    6 send reagent 9 ("Xylol"), failed at byte 3
QList<HistoryRecord> SampleHistory()
{
    const ProgramStore sample = SampleStore();
    // An operation record carries one item line per item it touched, here program 1 as sent and
    // reagent 9 as in the sample, each with its digest. The content view lists them as Program01
    // and R009 with the first 16 characters of each digest.
    HistoryRecord sendAll = OperationHistoryRecord(
        HistoryOperation::SendAll,
        {ItemLine(HistoryItemKind::Program, 1, ProgramDigest(SentOvernight())),
         ItemLine(HistoryItemKind::Reagent, 9, NameDigest(sample.Reagents[9]))});
    sendAll.outcome = HistoryOutcome::Failed;
    sendAll.failedAt = 37;
    sendAll.reason = u"no reply"_s;
    // A restore later hands over "Xylol        ", padded to 13 bytes; Xylol differs from the
    // sample's reagent 9, Xylene.
    HistoryRecord xylol = NameHistoryRecord(HistoryOperation::Send, 9, FitName("Xylol", false));
    xylol.outcome = HistoryOutcome::Failed;
    xylol.failedAt = 3;
    xylol.reason = u"no reply"_s;
    // List position i becomes sequence i + 1 once written, which m_written[sequence - 1] in the
    // tests relies on.
    return {ProgramHistoryRecord(HistoryOperation::Read, 1, sample.Programs[1]),
            NameHistoryRecord(HistoryOperation::Read, 9, sample.Reagents[9]),
            ProgramHistoryRecord(HistoryOperation::Send, 1, SentOvernight()),
            sendAll,
            ProgramHistoryRecord(HistoryOperation::Import, 2, sample.Programs[2]),
            xylol};
}

QList<qint64> Sequences(const QList<HistoryRecord> &records)
{
    QList<qint64> sequences;
    for (const HistoryRecord &record : records)
        sequences.append(record.sequence);
    return sequences;
}

// The texts of a table or list, row by row.
QList<QStringList> Rows(const QAbstractItemView *view)
{
    // Reads display texts through the model of any item view, so the same helper serves
    // QTableWidget and QTreeWidget; a row lists every column even when a cell is empty.
    const QAbstractItemModel &model = *view->model();
    QList<QStringList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.index(r, c).data().toString());
        rows.append(row);
    }
    return rows;
}

// The lines of a CSV file without fields in quotes, its byte-order mark left out.
QList<QStringList> ReadSimpleCsv(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // A file without the UTF-8 byte-order mark reads as no rows, so a missing mark fails the
    // callers' row counts. Lines split at CRLF, the empty piece after the last CRLF is dropped,
    // and fields split at every comma.
    const QByteArray bytes = in.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(bytes.sliced(3)).split(u"\r\n"_s)) {
        if (!line.isEmpty())
            rows.append(line.split(u','));
    }
    return rows;
}

} // namespace

// The History window on a history written in a temporary folder, with the
// store in memory, Quenor.ini beside it and a stand-in for the main window.
class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void table_newestFirst_theColumnsTexts();
    void table_readWhenShownAndOnReload_choiceKept();
    void filter_data();
    void filter();
    void chain_data();
    void chain();
    void content_program_asThePrintoutsVialTable();
    void content_nameAndOperation();
    void differences_data();
    void differences();
    void differences_storeFile_readWhenAskedFor();
    void restore_data();
    void restore();
    void restore_onlyForAProgramOrNameWithContent();
    void notSent_changedAndPartlySent();
    void exportCsv_shownRecordsReadBack();
    void exportCsv_formulaLikeNameMadeHarmless();
    void exportCsv_cannotWrite_warns();
    void print_shownRecordsAsATable();
    void print_noPrinter_printerError();

private:
    // Appends records to the history file.
    void write(QList<HistoryRecord> records);
    // Shows the window (which reads the history).
    HistoryWindow &open();
    // qFatal because QVERIFY cannot return a pointer; a missing control ends the whole run.
    template<typename T> T *find(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1StringView(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    HistoryTableModel &model() const
    {
        // The table's model is cast straight to HistoryTableModel, whose shownRecords gives the
        // records in displayed order with the filters applied.
        return *qobject_cast<HistoryTableModel *>(find<QTableView>("lsRecords")->model());
    }
    // Chooses the record of sequence number sequence in the table.
    bool choose(qint64 sequence);
    void click(const char *button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }

    // A fresh folder for each test; QTemporaryDir deletes it with its contents when replaced or
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_historyPath;
    // Copied only after append has filled the record in, so RecordTimeText and digests taken from
    // it match the file.
    QList<HistoryRecord> m_written; // as written, sequence, time and user filled in
    ProgramStore m_store;
    ScriptedDialogs m_dialogs;
    FakeActions m_actions;
    NoProgramView m_view;
    // Declared before m_window and reset after it in cleanup, so each object outlives those built
    // from it.
    std::unique_ptr<HistoryLog> m_log;
    std::unique_ptr<PrintCommands> m_printing;
    std::unique_ptr<HistoryWindow> m_window;
};

void TestHistoryWindow::init()
{
    // German dates make the printout read "14.03.24".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_dir = std::make_unique<QTemporaryDir>();
    m_historyPath = HistoryFileName(WithTrailingSeparator(m_dir->path()));
    m_written.clear();
    // Memory: the sample store with program 1 as sent, then vial 5 changed.
    m_store = SampleStore();
    m_store.Programs[1] = SentOvernight();
    // Vial 5's agitation is the one difference between memory and record 3: AG2 recorded, AG4
    // here.
    m_store.Programs[1].Vials[5].Agit = 4;
    m_store.AppPath = WithTrailingSeparator(m_dir->path());
    // Settled copies equal the current ones, so nothing counts as unsent until a test edits
    // m_store.
    m_store.SettledPrograms = m_store.Programs;
    m_store.SettledReagents = m_store.Reagents;
    // Quenor.ini: program 1 as sent, renamed.
    ProgramStore file = m_store;
    // Copying SentOvernight() resets vial 5, so only the name differs from record 3.
    file.Programs[1] = SentOvernight();
    file.Programs[1].Name = FitName("Overnight B", false);
    WriteStoreFile(file, m_dir->path());

    // QTest keeps one object for all test functions, so the dialogs and actions are replaced with
    // fresh ones here.
    m_dialogs = ScriptedDialogs();
    m_actions = FakeActions();
    m_log = std::make_unique<HistoryLog>(m_store);
    m_printing = std::make_unique<PrintCommands>(m_store, m_dialogs, m_view, *m_log, nullptr);
    // A fixed clock makes the printed date 14 March 2024 whatever day the test runs.
    m_printing->setClock([] { return QDateTime(QDate(2024, 3, 14), QTime(9, 5)); });
    // The window exists before the history is written; it reads the file only when shown.
    m_window = std::make_unique<HistoryWindow>(m_store, m_historyPath, m_actions, m_dialogs,
                                               *m_printing, nullptr);
    write(SampleHistory());
}

void TestHistoryWindow::cleanup()
{
    // A left-over answer means a dialog the test expected never appeared; a missing one means an
    // unscripted dialog did.
    QVERIFY2(m_dialogs.scriptFinished(), "a scripted answer was left over or missing");
    m_window.reset();
    m_printing.reset();
    m_log.reset();
}

void TestHistoryWindow::write(QList<HistoryRecord> records)
{
    // A failing QVERIFY here returns from write only, but the failure is already recorded against
    // the running test.
    HistoryFile file(m_historyPath);
    for (HistoryRecord &record : records) {
        QVERIFY(file.append(record));
        m_written.append(record);
    }
}

HistoryWindow &TestHistoryWindow::open()
{
    m_window->show();
    return *m_window;
}

bool TestHistoryWindow::choose(qint64 sequence)
{
    // -1 when the sequence is filtered out or not in the history.
    const int row = model().rowOfSequence(sequence);
    if (row < 0)
        return false;
    find<QTableView>("lsRecords")->selectRow(row);
    return true;
}

void TestHistoryWindow::table_newestFirst_theColumnsTexts()
{
    open();
    QCOMPARE(m_window->objectName(), u"frmHistory"_s);
    QCOMPARE(m_window->windowTitle(), u"History"_s);
    QVERIFY(m_window->isWindow());
    QVERIFY(!m_window->isModal());

    const HistoryTableModel &records = model();
    // Newest first: record 6 leads.
    QCOMPARE(Sequences(records.shownRecords()), (QList<qint64>{6, 5, 4, 3, 2, 1}));
    QStringList headings;
    for (int c = 0; c < records.columnCount(); ++c)
        headings.append(records.headerData(c, Qt::Horizontal).toString());
    QCOMPARE(headings, (QStringList{u"Time"_s, u"User"_s, u"Operation"_s, u"Item"_s, u"Name"_s,
                                    u"Outcome"_s, u"Digest"_s}));

    const auto row = [&records](int r) {
        QStringList texts;
        for (int c = 0; c < records.columnCount(); ++c)
            texts.append(records.data(records.index(r, c)).toString());
        return texts;
    };
    const HistoryRecord &xylol = m_written[5];
    // A failed record's outcome reads "failed at byte N: reason", and the digest column shows the
    // first 16 characters.
    QCOMPARE(row(0), (QStringList{RecordTimeText(xylol), CurrentUserName(), u"send"_s,
                                  u"Reagent 009"_s, u"Xylol"_s, u"failed at byte 3: no reply"_s,
                                  xylol.contentDigest.left(16)}));
    // Operation records have no item or name; record 4 sits at row 2.
    QCOMPARE(row(2), (QStringList{RecordTimeText(m_written[3]), CurrentUserName(), u"send all"_s,
                                  QString(), QString(), u"failed at byte 37: no reply"_s,
                                  m_written[3].contentDigest.left(16)}));
    QCOMPARE(row(5)[3], u"Program 01"_s);
    QCOMPARE(row(5)[4], u"Overnight"_s);
    QCOMPARE(row(5)[5], u"done"_s);
}

void TestHistoryWindow::table_readWhenShownAndOnReload_choiceKept()
{
    // Constructed on a history that grows before it is shown: it reads when shown.
    write({NameHistoryRecord(HistoryOperation::Read, 11, "Paraffin 2")});
    // Nothing is read until shown; then the record written here joins the six, giving 7 rows.
    QCOMPARE(model().rowCount(), 0);
    open();
    QCOMPARE(model().rowCount(), 7);

    // Record 3 sits at row 4 among sequences 7 to 1; once record 8 is added it moves to row 5, and
    // the current index must follow it there.
    QVERIFY(choose(3));
    write({NameHistoryRecord(HistoryOperation::Read, 12, "Decalcifier")});
    m_window->reload();
    QCOMPARE(Sequences(model().shownRecords()).first(), 8);
    const QModelIndex current = find<QTableView>("lsRecords")->currentIndex();
    QCOMPARE(model().shownRecords()[current.row()].sequence, 3);
    // The detail label follows the kept choice too.
    QVERIFY(find<QLabel>("lblRecord")->text().startsWith(u"Program 01: Overnight (send, "_s));
}

void TestHistoryWindow::filter_data()
{
    QTest::addColumn<int>("kind"); // "All items", "Programs", "Reagent names"
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("operation"); // empty: all
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("everything") << 0 << QString() << QString() << QString()
                                << QList<qint64>{6, 5, 4, 3, 2, 1};
    // The number is compared as a number: "1" and "01" both find program 1's records 3 and 1.
    QTest::newRow("program 1") << 1 << u"1"_s << QString() << QString() << QList<qint64>{3, 1};
    QTest::newRow("program 01") << 1 << u"01"_s << QString() << QString() << QList<qint64>{3, 1};
    // Record 5, the import of program 2, joins the every-program result.
    QTest::newRow("every program")
        << 1 << QString() << QString() << QString() << QList<qint64>{5, 3, 1};
    QTest::newRow("reagent 9") << 2 << u"9"_s << QString() << QString() << QList<qint64>{6, 2};
    QTest::newRow("program 9: none") << 1 << u"9"_s << QString() << QString() << QList<qint64>{};
    // "send" matches only the send operation, not "send all".
    QTest::newRow("send") << 0 << QString() << u"send"_s << QString() << QList<qint64>{6, 3};
    QTest::newRow("send all") << 0 << QString() << u"send all"_s << QString() << QList<qint64>{4};
    // The text is searched in names, outcomes, items and operations regardless of case; all
    // filters must hold at once, so "all three" leaves only record 3.
    QTest::newRow("text in a name, any case")
        << 0 << QString() << QString() << u"XYL"_s << QList<qint64>{6, 2};
    QTest::newRow("text in an outcome")
        << 0 << QString() << QString() << u"no reply"_s << QList<qint64>{6, 4};
    QTest::newRow("text in an item")
        << 0 << QString() << QString() << u"Program 02"_s << QList<qint64>{5};
    QTest::newRow("text in an operation")
        << 0 << QString() << QString() << u"import"_s << QList<qint64>{5};
    QTest::newRow("all three") << 1 << u"1"_s << u"send"_s << u"over"_s << QList<qint64>{3};
}

void TestHistoryWindow::filter()
{
    QFETCH(int, kind);
    QFETCH(QString, number);
    QFETCH(QString, operation);
    QFETCH(QString, text);
    QFETCH(QList<qint64>, shown);
    open();
    find<QComboBox>("cbItem")->setCurrentIndex(kind);
    // The number field is enabled only when a kind other than all items is chosen.
    QCOMPARE(find<QLineEdit>("txtItemNumber")->isEnabled(), kind != 0);
    find<QLineEdit>("txtItemNumber")->setText(number);
    if (!operation.isEmpty())
        find<QComboBox>("cbOperation")->setCurrentText(operation);
    QCOMPARE(find<QComboBox>("cbOperation")->currentText(),
             operation.isEmpty() ? u"All operations"_s : operation);
    // Typed key by key, so the filter reacts to edits as a user would make them.
    QTest::keyClicks(find<QLineEdit>("txtFilterText"), text);
    QCOMPARE(Sequences(model().shownRecords()), shown);
    // Export and print are disabled when no record is shown.
    QCOMPARE(find<QPushButton>("cmdExportCsv")->isEnabled(), !shown.isEmpty());
    QCOMPARE(find<QPushButton>("cmdPrint")->isEnabled(), !shown.isEmpty());
}

void TestHistoryWindow::chain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("says"); // a part of the label's text
    QTest::newRow("intact") << QString() << u"Chain check: intact"_s;
    QTest::newRow("a record edited") << u"edit"_s << u"Chain check: broken at record 2"_s;
    QTest::newRow("a record removed") << u"remove"_s << u"Chain check: broken at record "_s;
    QTest::newRow("a torn last line") << u"tear"_s << u"line 7 was cut off"_s;
}

void TestHistoryWindow::chain()
{
    QFETCH(QString, change);
    QFETCH(QString, says);
    QFile file(m_historyPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at LF leaves an empty piece after the final LF, dropped here and made up for by
    // the '\n' appended after the join.
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    lines.removeLast(); // after the last LF
    if (change == u"edit")
        lines[1].replace("\"o\":\"done\"", "\"o\":\"cancelled\"");
    else if (change == u"remove")
        lines.removeAt(2);
    QByteArray bytes = lines.join('\n') + '\n';
    if (change == u"tear")
        bytes += HistoryLine(m_written[0]).left(40);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    open();
    const QString label = find<QLabel>("lblChain")->text();
    // The label must match a check of the very bytes written, so the window reports what the file
    // holds.
    QCOMPARE(label, u"Chain check: "_s + CheckSummary(CheckHistory(bytes).check));
    QVERIFY2(label.contains(says), qPrintable(label));
    // A removed record leaves 5 rows; a torn line is not shown as a record, so 6 remain.
    QCOMPARE(model().rowCount(), change == u"remove" ? 5 : 6);
}

void TestHistoryWindow::content_program_asThePrintoutsVialTable()
{
    open();
    QVERIFY(choose(3));
    // Record 3 is the send of program 1 as SentOvernight.
    QVERIFY(find<QLabel>("lblRecord")->text().startsWith(u"Program 01: Overnight (send, "_s));
    QCOMPARE(find<QLabel>("lblContent")->text(),
             u"Name: \"Overnight\"    Program Type: EM    Duration: 16 hours, 45 minutes."_s);
    const auto *table = find<QTableWidget>("lsContent");
    QStringList headings;
    for (int c = 0; c < table->columnCount(); ++c)
        headings.append(table->horizontalHeaderItem(c)->text());
    QCOMPARE(headings, (QStringList{u"Vials"_s, u"Agitation"_s, u"Duration"_s, u"Temp."_s,
                                    u"Pause/Cont."_s}));
    const QList<QStringList> rows = Rows(table);
    // An EM program shows 24 vial rows; the LM program of record 5 shows 12.
    QCOMPARE(rows.size(), 24);
    QCOMPARE(rows[0], (QStringList{u"Vial 01: Formalin 10%"_s, u"AG2"_s, u"02:00"_s, u"37\u00B0C"_s,
                                   u"Cont."_s}));
    // Vial 3 shows the recorded 45°C, not the sample's value.
    QCOMPARE(rows[2],
             (QStringList{u"Vial 03: Water"_s, u"AG1"_s, u"00:15"_s, u"45\u00B0C"_s, u"Cont."_s}));
    QCOMPARE(rows[13], (QStringList{u"Vial 14: Paraffin 2"_s, u"AG5"_s, u"02:00"_s, u"60\u00B0C"_s,
                                    u"Pause"_s}));
    QCOMPARE(rows[14],
             (QStringList{u"Vial 15: (Empty)"_s, u"AG0"_s, u"00:00"_s, u"H/C off"_s, u"Cont."_s}));
    // An empty vial's temperature cell is greyed with RGB 100, 100, 100; a vial in use is not.
    QCOMPARE(table->item(14, 3)->foreground().color(), QColor(100, 100, 100));
    QVERIFY(table->item(13, 3)->foreground().color() != QColor(100, 100, 100));

    // An LM program: its twelve vials only.
    QVERIFY(choose(5));
    QCOMPARE(Rows(table).size(), 12);
    QVERIFY(find<QLabel>("lblContent")->text().contains(u"Program Type: LM"_s));
}

void TestHistoryWindow::content_nameAndOperation()
{
    open();
    QVERIFY(choose(6));
    QVERIFY(find<QLabel>("lblRecord")->text().startsWith(u"Reagent 009: Xylol (send, "_s));
    QCOMPARE(find<QLabel>("lblContent")->text(), u"Name: \"Xylol\""_s);
    // A name record has no vial table, so the table is hidden.
    QVERIFY(find<QTableWidget>("lsContent")->isHidden());

    QVERIFY(choose(4));
    QVERIFY(find<QLabel>("lblRecord")->text().startsWith(u"send all (send all, "_s));
    // Record 4 lists its two item lines with 16-character digest prefixes and offers no
    // comparison.
    QCOMPARE(find<QLabel>("lblContent")->text(), u"2 items:"_s);
    QCOMPARE(Rows(find<QTableWidget>("lsContent")),
             (QList<QStringList>{{u"Program01"_s, ProgramDigest(SentOvernight()).left(16)},
                                 {u"R009"_s, NameDigest(SampleStore().Reagents[9]).left(16)}}));
    QVERIFY(!find<QComboBox>("cbCompare")->isEnabled());
    QCOMPARE(find<QLabel>("lblDifferences")->text(), u"An operation has no versions to compare."_s);
}

void TestHistoryWindow::differences_data()
{
    QTest::addColumn<qint64>("sequence");
    QTest::addColumn<int>("version"); // before it, in memory, in Quenor.ini
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("note"); // its start
    // Record 3 against record 1, the latest earlier record of program 1: only vial 3's temperature
    // differs.
    QTest::newRow("program, the version before it")
        << qint64(3) << 0 << u"Before it"_s
        << QList<QStringList>{{u"Vial 03: temperature"_s, u"45\u00B0C"_s, u"H/C off"_s}}
        << u"The version before it: record 1, "_s;
    // Memory holds vial 5 at AG4 after init, against AG2 recorded.
    QTest::newRow("program, in memory")
        << qint64(3) << 1 << u"In memory"_s
        << QList<QStringList>{{u"Vial 05: agitation"_s, u"AG2"_s, u"AG4"_s}} << QString();
    // The store file differs only in the name given in init.
    QTest::newRow("program, in Quenor.ini")
        << qint64(3) << 2 << u"In Quenor.ini"_s
        << QList<QStringList>{{u"Name"_s, u"Overnight"_s, u"Overnight B"_s}} << QString();
    // Record 5's program 2 is unchanged in memory, so the table is hidden and the note says so.
    QTest::newRow("program, the same in memory")
        << qint64(5) << 1 << QString() << QList<QStringList>{} << u"No differences."_s;
    // Record 1 is program 1's first record, so there is nothing before it.
    QTest::newRow("program, none before it")
        << qint64(1) << 0 << QString() << QList<QStringList>{}
        << u"The history holds no earlier version of Program 01."_s;
    // The version before record 6 is record 2; record 4 is passed over although it names reagent
    // 9.
    QTest::newRow("name, the version before it")
        << qint64(6) << 0 << u"Before it"_s
        << QList<QStringList>{{u"Name"_s, u"Xylol"_s, u"Xylene"_s}}
        << u"The version before it: record 2, "_s;
    QTest::newRow("name, in memory")
        << qint64(6) << 1 << u"In memory"_s
        << QList<QStringList>{{u"Name"_s, u"Xylol"_s, u"Xylene"_s}} << QString();
    // Record 2's Xylene is what the store file holds.
    QTest::newRow("name, in Quenor.ini")
        << qint64(2) << 2 << QString() << QList<QStringList>{} << u"No differences."_s;
}

void TestHistoryWindow::differences()
{
    QFETCH(qint64, sequence);
    QFETCH(int, version);
    QFETCH(QString, heading);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, note);
    open();
    QVERIFY(choose(sequence));
    find<QComboBox>("cbCompare")->setCurrentIndex(version);
    const auto *table = find<QTableWidget>("lsDifferences");
    QCOMPARE(Rows(table), rows);
    // An empty note means the label must be empty; otherwise the label only has to start with the
    // note.
    QCOMPARE(table->isHidden(), rows.isEmpty());
    if (!rows.isEmpty()) {
        QCOMPARE(table->horizontalHeaderItem(1)->text(), u"This record"_s);
        QCOMPARE(table->horizontalHeaderItem(2)->text(), heading);
    }
    const QString said = find<QLabel>("lblDifferences")->text();
    QVERIFY2(note.isEmpty() ? said.isEmpty() : said.startsWith(note), qPrintable(said));
}

void TestHistoryWindow::differences_storeFile_readWhenAskedFor()
{
    open();
    QVERIFY(choose(3));
    // Index 2 compares with the store file, whose renamed program 1 gives one row.
    find<QComboBox>("cbCompare")->setCurrentIndex(2);
    QCOMPARE(Rows(find<QTableWidget>("lsDifferences")).size(), 1);

    // Quenor.ini changes while the window is open: what it holds now counts.
    ProgramStore file = m_store;
    file.Programs[1] = SentOvernight();
    WriteStoreFile(file, m_dir->path());
    // refresh reads the store file again, so the rewrite without the rename leaves no differences.
    m_window->refresh();
    QVERIFY(find<QTableWidget>("lsDifferences")->isHidden());
    QCOMPARE(find<QLabel>("lblDifferences")->text(), u"No differences."_s);

    // With the file gone the comparison reports that it cannot be read.
    QVERIFY(QFile::remove(StoreFileName(m_store.AppPath)));
    m_window->refresh();
    QCOMPARE(find<QLabel>("lblDifferences")->text(), u"Quenor.ini could not be read."_s);
}

void TestHistoryWindow::restore_data()
{
    QTest::addColumn<qint64>("sequence");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("item");
    // The question names the item by kind, number and recorded name.
    QTest::newRow("a program") << qint64(3) << true << u"Program 01 (\"Overnight\")"_s;
    QTest::newRow("a name") << qint64(6) << true << u"Reagent 009 (\"Xylol\")"_s;
    QTest::newRow("a program, answered No")
        << qint64(1) << false << u"Program 01 (\"Overnight\")"_s;
}

void TestHistoryWindow::restore()
{
    QFETCH(qint64, sequence);
    QFETCH(bool, yes);
    QFETCH(QString, item);
    open();
    QVERIFY(choose(sequence));
    // Sequences start at 1 and m_written keeps file order.
    const HistoryRecord record = m_written[sequence - 1];
    // The main window records the restore; the window then shows it.
    m_actions.onRestore = [this] {
        write({NameHistoryRecord(HistoryOperation::Restore, 9, "Xylol")});
    };
    // Scripted before the click, since the question is asked within it.
    m_dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    click("cmdRestore");

    QCOMPARE(m_dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &asked = m_dialogs.last();
    QCOMPARE(asked.title, u"Restore"_s);
    QCOMPARE(asked.icon, Dialogs::Icon::Question);
    QCOMPARE(asked.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(asked.text,
             u"%1 as recorded at %2 will replace what memory holds of it, as a "
             "change not yet sent to Quenor. Are you sure?"_s.arg(item, RecordTimeText(record)));
    // No means nothing reaches the main window.
    if (!yes) {
        QVERIFY(m_actions.programs.isEmpty());
        QVERIFY(m_actions.names.isEmpty());
        return;
    }
    if (record.kind == HistoryItemKind::Program) {
        QCOMPARE(m_actions.programs.size(), 1);
        QCOMPARE(m_actions.programs[0].first, record.number);
        QCOMPARE(m_actions.programs[0].second, *ProgramFromContent(record.content));
        QVERIFY(m_actions.names.isEmpty());
    } else {
        // The name arrives padded to 13 bytes, as the record's content holds it.
        QCOMPARE(m_actions.names, (QList<std::pair<int, QByteArray>>{{9, "Xylol        "}}));
        QVERIFY(m_actions.programs.isEmpty());
    }
    // Read again: the restore's record on top, the chosen record still chosen.
    QCOMPARE(Sequences(model().shownRecords()).first(), 7);
    QCOMPARE(model().shownRecords()[find<QTableView>("lsRecords")->currentIndex().row()].sequence,
             sequence);
}

void TestHistoryWindow::restore_onlyForAProgramOrNameWithContent()
{
    // A failed read with neither content nor digest, written as record 7.
    HistoryRecord noContent = ProgramHistoryRecord(HistoryOperation::Read, 4, SentOvernight());
    noContent.content.clear();
    noContent.contentDigest.clear();
    noContent.outcome = HistoryOutcome::Failed;
    write({noContent});
    open();
    const auto *restore = find<QPushButton>("cmdRestore");
    QVERIFY(!restore->isEnabled()); // nothing chosen
    QVERIFY(choose(3));
    QVERIFY(restore->isEnabled());
    QVERIFY(choose(4));
    QVERIFY(!restore->isEnabled()); // an operation
    QVERIFY(choose(7));
    QVERIFY(!restore->isEnabled());
    // A program record without content cannot be restored, and the content label says so.
    QCOMPARE(find<QLabel>("lblContent")->text(), u"The record holds no content."_s);
    QVERIFY(choose(6));
    QVERIFY(restore->isEnabled());
}

void TestHistoryWindow::notSent_changedAndPartlySent()
{
    open();
    const auto *list = find<QTreeWidget>("lsNotSent");
    auto *send = find<QPushButton>("cmdSendChanged");
    // The settled copies match memory after init, so the list starts empty.
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(find<QLabel>("lblNotSent")->text(),
             u"Every program and reagent name is as the instrument was last seen to hold it."_s);
    m_actions.canSend = true;
    // The window does not watch m_store or canSend; each change needs a refresh.
    m_window->refresh();
    QVERIFY(!send->isEnabled()); // nothing to send

    m_store.Programs[5].Vials[2].Min = 45;               // edited
    m_store.PartlySentPrograms[2] = true;                // a send that stopped part-way
    m_store.Reagents[11] = FitName("Paraffin B", false); // renamed
    m_store.PartlySentReagents[3] = true;
    m_actions.canSend = false;
    m_window->refresh();
    // Programs come before reagent names, each in number order; a partly sent item shows its
    // instrument state as unknown.
    QCOMPARE(Rows(list),
             (QList<QStringList>{
                 {u"Program 02"_s, u"Biopsy short"_s, u"on the instrument: unknown, partly sent"_s},
                 {u"Program 05"_s, u"Decalcify"_s, u"changed on this PC"_s},
                 {u"Reagent 003"_s, u"Water"_s, u"on the instrument: unknown, partly sent"_s},
                 {u"Reagent 011"_s, u"Paraffin B"_s, u"changed on this PC"_s}}));
    QCOMPARE(find<QLabel>("lblNotSent")->text(),
             u"4 items differ from what the instrument was last seen to hold."_s);
    // With items listed but canSendChanged false, the button stays disabled.
    QVERIFY(!send->isEnabled());

    m_actions.canSend = true;
    m_window->refresh();
    QVERIFY(send->isEnabled());
    click("cmdSendChanged");
    // One click, one sendChanged call.
    QCOMPARE(m_actions.sends, 1);
}

void TestHistoryWindow::exportCsv_shownRecordsReadBack()
{
    open();
    // Reagent names, number 9: records 6 and 2.
    find<QComboBox>("cbItem")->setCurrentIndex(2);
    find<QLineEdit>("txtItemNumber")->setText(u"9"_s);
    const QString csv = m_dir->filePath(u"xylene.csv"_s);

    m_dialogs.answerText(QString()); // cancelled: nothing written
    click("cmdExportCsv");
    QVERIFY(!QFile::exists(csv));
    const ScriptedDialogs::Shown &asked = m_dialogs.last();
    QCOMPARE(asked.kind, ScriptedDialogs::Kind::SaveFile);
    QCOMPARE(asked.title, u"Export CSV"_s);
    QCOMPARE(asked.filter, u"CSV (*.csv)"_s);
    // The save dialog starts in the store's folder, m_dir, with a default file name.
    QCOMPARE(asked.start, m_dir->filePath(u"Quenor history.csv"_s));

    m_dialogs.answerText(csv);
    click("cmdExportCsv");
    // Two save dialogs in all: a successful export shows no message.
    QCOMPARE(m_dialogs.shown().size(), 2);
    const QList<QStringList> rows = ReadSimpleCsv(csv);
    // A heading row plus the two shown records, newest first: record 6, then record 2 with Xylene.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], (QStringList{u"Time"_s, u"User"_s, u"Operation"_s, u"Item"_s, u"Name"_s,
                                   u"Outcome"_s, u"Digest"_s}));
    QCOMPARE(rows[1], (QStringList{RecordTimeText(m_written[5]), CurrentUserName(), u"send"_s,
                                   u"Reagent 009"_s, u"Xylol"_s, u"failed at byte 3: no reply"_s,
                                   m_written[5].contentDigest.left(16)}));
    QCOMPARE(rows[2][4], u"Xylene"_s);
}

void TestHistoryWindow::exportCsv_formulaLikeNameMadeHarmless()
{
    // A name that a spreadsheet would read as a formula.
    write({NameHistoryRecord(HistoryOperation::Import, 12, "=1+2*CMD()")});
    open();
    const QString csv = m_dir->filePath(u"all.csv"_s);
    m_dialogs.answerText(csv);
    click("cmdExportCsv");
    const QList<QStringList> rows = ReadSimpleCsv(csv);
    // A heading plus seven records with no filter; the newest, record 7, comes first.
    QCOMPARE(rows.size(), 8);
    QCOMPARE(rows[1][3], u"Reagent 012"_s);
    // A leading apostrophe makes a spreadsheet show the name as text.
    QCOMPARE(rows[1][4], u"'=1+2*CMD()"_s);
    QCOMPARE(rows[2][4], u"Xylol"_s);
}

void TestHistoryWindow::exportCsv_cannotWrite_warns()
{
    open();
    const QString csv = m_dir->filePath(u"missing folder/out.csv"_s);
    m_dialogs.answerText(csv);
    click("cmdExportCsv");
    // The save dialog and then the warning, whose path uses the platform's separators.
    QCOMPARE(m_dialogs.shown().size(), 2);
    const ScriptedDialogs::Shown &warned = m_dialogs.last();
    QCOMPARE(warned.title, u"Export CSV"_s);
    QCOMPARE(warned.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(warned.buttons, Dialogs::Buttons::Ok);
    QVERIFY2(warned.text.startsWith(u"The records could not be written to "_s +
                                    QDir::toNativeSeparators(csv) + u":\n"_s),
             qPrintable(warned.text));
    // Nothing is created when the folder is missing.
    QVERIFY(!QFile::exists(csv));
}

void TestHistoryWindow::print_shownRecordsAsATable()
{
    const QString pdf = m_dir->filePath(u"history.pdf"_s);
    // PDF output to a file lets printing run without a printer or print dialog.
    QPrinter &printer = m_printing->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    open();
    find<QComboBox>("cbItem")->setCurrentIndex(1);
    find<QLineEdit>("txtItemNumber")->setText(u"1"_s);
    click("cmdPrint");
    // A successful print shows no dialog.
    QCOMPARE(m_dialogs.shown().size(), 0);

    // The rest needs the PDF's words and is skipped where they cannot be read.
    SKIP_UNLESS_PDF_WORDS_READABLE();
    const QList<PdfWord> words = ReadPdfWords(pdf);
    QVERIFY(!words.isEmpty());
    QCOMPARE(words.last().page, 1);
    QStringList texts;
    for (const PdfWord &word : words)
        texts.append(word.text);
    const QString all = texts.join(u' ');
    QVERIFY2(all.startsWith(u"History"_s), qPrintable(all));
    // The heading counts the records shown against all records in the file, and the date comes
    // from the fixed clock in German format.
    for (const QString &expected :
         {u"Chain check: intact"_s, u"2 of 6 records, newest first: Program 01."_s,
          u"Time User Operation Item Name Outcome Digest"_s, u"Page 1 of 1"_s, u"14.03.24"_s})
        QVERIFY2(all.contains(expected), qPrintable(expected + u" in "_s + all));
    // The two records of program 1, the newer first.
    const qsizetype sent = all.indexOf(RecordTimeText(m_written[2]));
    const qsizetype read = all.indexOf(RecordTimeText(m_written[0]));
    QVERIFY(sent > 0);
    // Two records written within the same time text print identically; then both indexOf calls
    // find the same place and the order cannot be told.
    QVERIFY(read > sent || RecordTimeText(m_written[2]) == RecordTimeText(m_written[0]));
    // Program 1's name appears once per shown record, and the reagent records are filtered out.
    QCOMPARE(all.count(u"Overnight"_s), 2);
    QVERIFY(!all.contains(u"Xylol"_s));
}

void TestHistoryWindow::print_noPrinter_printerError()
{
    // PDF format with no output file leaves nothing to print to, which the print command reports
    // as a printer error.
    m_printing->printer().setOutputFormat(QPrinter::PdfFormat);
    m_printing->printer().setOutputFileName(QString());
    open();
    click("cmdPrint");
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(m_dialogs.last().title, u"Printer Error."_s);
    QCOMPARE(m_dialogs.last().text, u"Unknown Printer Error."_s);
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
