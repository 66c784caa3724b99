/*
 * Drives the main window against an emulated instrument and checks the history records that each
 * transfer, import and export leaves behind. SeededInstrument gives the instrument programs and
 * reagent names unlike the PC's, so a read brings new content. run turns an Operation into the
 * clicks, menu triggers and scripted dialog answers that start it, and for some values into a
 * timer or signal handler that stops it part-way. operations pairs each Operation with instrument
 * faults and the expected record summaries, and also checks that records reach the disk before the
 * closing message. Records re-reads and chain-checks the whole history file on every call.
 */
#include "ConnectedWindow.h"
#include "TransferActions.h"
#include "app/HistoryWindow.h"
#include "files/ProgramFile.h"
#include "history/HistoryCheck.h"
#include "history/HistoryContent.h"
#include "history/HistoryLine.h"
#include "history/HistoryLog.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// What the instrument holds: programs and names unlike this PC's.
ProgramRecord InstrumentProgram(int p)
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = FitName("On instr " + QByteArray::number(p), false);
    // Vial values are built from v and p so each program differs from its neighbours; for p = 5
    // and v = 1 the first argument is 1 + 5 + 1 = 7, and the last argument is 42 only for vials 4,
    // 8, 12 and so on.
    for (int v = 1; v <= VialCount; ++v)
        program.Vials[v] = Step(v + p % 7 + 1, v % 6, v % 2, v % 3, v + 5, v % 4 ? 0 : 42);
    RecomputeDuration(program);
    return program;
}

QByteArray InstrumentName(int n)
{
    return FitName("Inst " + QByteArray::number(n), false);
}

// Fills every program slot and every reagent slot of the emulated model, numbered from 1, before
// any test connects, so the content a read should bring is InstrumentProgram(p) or
// InstrumentName(n).
struct SeededInstrument : EmulatedInstrument
{
    SeededInstrument()
    {
        for (int p = 1; p <= ProgramCount; ++p)
            model.setProgram(p, InstrumentProgram(p));
        for (int n = 1; n <= ReagentCount; ++n)
            model.setReagentName(n, InstrumentName(n));
    }
};

// The records of f's history, checked: a broken chain fails the test.
QList<HistoryRecord> Records(const MainWindowFixture &f)
{
    HistoryContents history;
    // qFatal rather than QVERIFY, because QVERIFY returns from the enclosing function and cannot
    // be used where a list must be returned; Records is also called inside a dialog callback. A
    // failure here ends the whole test run.
    if (!ReadHistory(HistoryFileName(WithTrailingSeparator(f.folder())), history))
        qFatal("the history cannot be read");
    if (!history.check.intact())
        qFatal("the history's chain is broken: %s", qPrintable(CheckSummary(history.check)));
    return history.records;
}

// One record as the table below expects it: "send program 5: failed at 41"
// (operation, kind, number, outcome, and the byte a failure stopped at).
QString Summary(const HistoryRecord &record)
{
    // A number of 0 adds no number and a failedAt of 0 adds no position, so a failed import reads
    // "import program 5: failed" while a finished read-all ends with "read all operation: done".
    QString text = OperationText(record.operation) + u' ' + ItemKindText(record.kind);
    if (record.number > 0)
        text += u' ' + QString::number(record.number);
    text += u": "_s + OutcomeText(record.outcome);
    if (record.failedAt > 0)
        text += u" at "_s + QString::number(record.failedAt);
    return text;
}

// One scenario per value, which run maps to the steps that start it. The Stop, Cancel, BadFile and
// Nowhere variants end in a cancel or a failure without any instrument fault.
enum class Operation {
    ReadProgram,
    SendProgram,
    ReadReagent,
    SendReagent,
    ReadAllReagents,
    StopReadAllReagents,
    ReadAll,
    SendAll,
    CancelSendAll,
    SendChanged,
    Import,
    ImportBadFile,
    Export,
    ExportNowhere,
};

} // namespace

// Lets Operation be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Operation)

// Every operation that moves a program or a name writes its records to the
// history, failures and cancels included, before it tells how it ended.
class TestHistoryRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void operations_data();
    void operations();
    void records_holdWhatMoved();
    void restoreThenSendChanged_instrumentHoldsTheRestoredVersion();
    void notWritable_toldOnceAndTheOperationGoesOn();
    void historyWindow_fromTheMenu_followsTheTransfers();

private:
    void run(MainWindowFixture &f, Operation operation);
};

void TestHistoryRecords::init()
{
    // QTest keeps one object for all test functions, so settings saved by one test would otherwise
    // be seen by the next.
    AppSettings::Open().clear();
}

void TestHistoryRecords::run(MainWindowFixture &f, Operation operation)
{
    // The single-item actions act on whatever item the window shows; the expected rows show that
    // to be program 5 or reagent 3.
    switch (operation) {
    case Operation::ReadProgram:
        StartTransfer(f, TransferAction::ReadProgram);
        break;
    case Operation::SendProgram:
        StartTransfer(f, TransferAction::SendProgram);
        break;
    case Operation::ReadReagent:
        StartTransfer(f, TransferAction::ReadReagent);
        break;
    case Operation::SendReagent:
        StartTransfer(f, TransferAction::SendReagent);
        break;
    case Operation::ReadAllReagents:
        StartTransfer(f, TransferAction::ReadAll);
        break;
    case Operation::StopReadAllReagents: {
        f.clickTab(1);
        // "Stop" once name 2 is read.
        auto *button = f.find<QPushButton>("cmdReadAllReagents");
        // Clicking the same button while the read runs is what stops it; the button is the
        // connection's context, so the connection ends with it. Names 1 and 2 are still recorded
        // as done, then the operation as cancelled.
        QObject::connect(f.find<QProgressBar>("pbReagents"), &QProgressBar::valueChanged, button,
                         [button](int value) {
                             if (value == 2)
                                 button->click();
                         });
        f.click("cmdReadAllReagents");
        break;
    }
    case Operation::ReadAll:
        f.find<QAction>("mnReadAll")->trigger();
        break;
    case Operation::SendAll:
        // Send All asks before it starts; the Yes is queued first because the question comes
        // inside trigger().
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.find<QAction>("mnSendAll")->trigger();
        break;
    case Operation::CancelSendAll: {
        f.dialogs().answer(Dialogs::Answer::Yes);
        // Cancel while program 2 goes out.
        QTimer *poll = new QTimer(&f.window());
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *item = w->findChild<QLabel *>(u"lblItem"_s);
                if (w->isVisible() && item && item->text() == u"Program 02"_s) {
                    QTest::mouseClick(w->findChild<QPushButton *>(u"cmdCancel"_s), Qt::LeftButton);
                    poll->stop();
                }
            }
        });
        poll->start(1);
        f.find<QAction>("mnSendAll")->trigger();
        // Deleted right after the send, whether or not it found the dialog; its parent would
        // otherwise keep it until the window is destroyed.
        delete poll;
        break;
    }
    case Operation::SendChanged:
        // Program 2 is changed through its name field and reagent 7 directly in memory; the
        // expected rows show the reagent sent first, then the program, then the operation's own
        // record.
        f.showProgram(2);
        f.type("txtProgramName", u"!"_s);
        f.store().Reagents[7] = FitName("Not sent yet", false); // a name whose send failed
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.find<QAction>("mnSendChanged")->trigger();
        break;
    case Operation::Import:
    case Operation::ImportBadFile: {
        const QString file = f.folder() + u"/import.txt"_s;
        if (operation == Operation::Import) {
            // QVERIFY(!...) expects WriteProgramFile to report no failure. The file holds program
            // 1 of this PC's store, imported into program 5, which is shown below.
            QVERIFY(!WriteProgramFile(f.store(), 1, file));
        } else {
            QFile bad(file);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            // Only a section header and a name: importing this file is expected to fail, recorded
            // as "import program 5: failed" with no byte position.
            bad.write("[Program]\r\nName=Half\r\n");
        }
        f.showProgram(5);
        // The file name answers the file dialog and the Yes answers the question after it; both
        // are scripted before the trigger.
        f.dialogs().answerText(file);
        f.dialogs().answer(Dialogs::Answer::Yes);
        f.find<QAction>("mnImport")->trigger();
        break;
    }
    case Operation::Export:
    case Operation::ExportNowhere:
        f.showProgram(5);
        // A path inside a folder that does not exist makes the export fail.
        f.dialogs().answerText(operation == Operation::Export
                                   ? f.folder() + u"/export.txt"_s
                                   : f.folder() + u"/no such folder/export.txt"_s);
        f.find<QAction>("mnExport")->trigger();
        break;
    }
}

void TestHistoryRecords::operations_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<InstrumentFaults>("faults");
    // A value of -1 leaves the port in place; 0 or more makes it vanish, and the failure is
    // recorded at that count, as in "port gone after 17" giving "failed at 17".
    QTest::addColumn<int>("vanishAfter");
    // The operation's records, the last one last; for the whole-instrument
    // operations only the first, the last item's and the operation's.
    QTest::addColumn<QStringList>("expected");

    // A default InstrumentFaults answers the transfers; silent leaves every request unanswered, so
    // a single-item transfer fails at byte 1.
    const InstrumentFaults none;
    InstrumentFaults silent;
    silent.silent = true;
    InstrumentFaults silentAfter40;
    silentAfter40.silentAfterTransactions = 40;

    QTest::newRow("read program") << Operation::ReadProgram << none << -1
                                  << QStringList{u"read program 5: done"_s};
    QTest::newRow("read program, silent")
        << Operation::ReadProgram << silent << -1 << QStringList{u"read program 5: failed at 1"_s};
    QTest::newRow("send program") << Operation::SendProgram << none << -1
                                  << QStringList{u"send program 5: done"_s};
    // The device search made one transaction before: the 40th byte is the first unanswered.
    QTest::newRow("send program, silent after 40")
        << Operation::SendProgram << silentAfter40 << -1
        << QStringList{u"send program 5: failed at 40"_s};
    QTest::newRow("send program, port gone after 17")
        << Operation::SendProgram << none << 17 << QStringList{u"send program 5: failed at 17"_s};
    QTest::newRow("read reagent") << Operation::ReadReagent << none << -1
                                  << QStringList{u"read reagent 3: done"_s};
    QTest::newRow("read reagent, silent")
        << Operation::ReadReagent << silent << -1 << QStringList{u"read reagent 3: failed at 1"_s};
    QTest::newRow("send reagent") << Operation::SendReagent << none << -1
                                  << QStringList{u"send reagent 3: done"_s};
    QTest::newRow("send reagent, silent")
        << Operation::SendReagent << silent << -1 << QStringList{u"send reagent 3: failed at 1"_s};
    // Lists of three are compared with a trimmed record list: 200 reagent records plus the
    // operation's record make 201, cut down to reagent 1, reagent 200 and the operation.
    QTest::newRow("read all reagents")
        << Operation::ReadAllReagents << none << -1
        << QStringList{u"read reagent 1: done"_s, u"read reagent 200: done"_s,
                       u"read all operation: done"_s};
    // Stopped after name 2, only three records are written, so no trimming applies.
    QTest::newRow("read all reagents, stopped after 2")
        << Operation::StopReadAllReagents << none << -1
        << QStringList{u"read reagent 1: done"_s, u"read reagent 2: done"_s,
                       u"read all operation: cancelled"_s};
    QTest::newRow("read all reagents, silent after 40 (name 4's first byte)")
        << Operation::ReadAllReagents << silentAfter40 << -1
        << QStringList{u"read reagent 1: done"_s, u"read reagent 4: failed at 1"_s,
                       u"read all operation: failed at 1"_s};
    QTest::newRow("read all") << Operation::ReadAll << none << -1
                              << QStringList{u"read all reagent 1: done"_s,
                                             u"read all program 99: done"_s,
                                             u"read all operation: done"_s};
    QTest::newRow("send all") << Operation::SendAll << none << -1
                              << QStringList{u"send all reagent 1: done"_s,
                                             u"send all program 99: done"_s,
                                             u"send all operation: done"_s};
    InstrumentFaults inProgram3;
    inProgram3.silentAfterTransactions = 2600 + 2 * 138 + 9;
    // Under this count reagent 1 still goes out and program 3 stops at byte 9; the operation's
    // failure repeats the byte of the item that failed.
    QTest::newRow("send all, silent in program 3")
        << Operation::SendAll << inProgram3 << -1
        << QStringList{u"send all reagent 1: done"_s, u"send all program 3: failed at 9"_s,
                       u"send all operation: failed at 9"_s};
    // Program 2 is recorded as done even though Cancel was clicked while it went out.
    QTest::newRow("send all, cancelled in program 2")
        << Operation::CancelSendAll << none << -1
        << QStringList{u"send all reagent 1: done"_s, u"send all program 2: done"_s,
                       u"send all operation: cancelled"_s};
    QTest::newRow("send changed") << Operation::SendChanged << none << -1
                                  << QStringList{u"send changed reagent 7: done"_s,
                                                 u"send changed program 2: done"_s,
                                                 u"send changed operation: done"_s};
    QTest::newRow("import") << Operation::Import << none << -1
                            << QStringList{u"import program 5: done"_s};
    QTest::newRow("import of a bad file")
        << Operation::ImportBadFile << none << -1 << QStringList{u"import program 5: failed"_s};
    QTest::newRow("export") << Operation::Export << none << -1
                            << QStringList{u"export program 5: done"_s};
    QTest::newRow("export into a missing folder")
        << Operation::ExportNowhere << none << -1 << QStringList{u"export program 5: failed"_s};
}

void TestHistoryRecords::operations()
{
    QFETCH(Operation, operation);
    QFETCH(InstrumentFaults, faults);
    QFETCH(int, vanishAfter);
    QFETCH(QStringList, expected);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument, faults.silent || faults.silentAfterTransactions >= 0 ||
                                                 vanishAfter >= 0
                                             ? SilentPeriod
                                             : AnsweringPeriod);
    // Faults are set only after ConnectedWindow has connected, so the device search is answered
    // normally.
    instrument.model.faults = faults;
    instrument.pty.setVanishAfter(vanishAfter);
    // Every record is on the disk before the operation tells how it ended.
    QList<QStringList> seenAtMessages;
    // f is captured by reference to the local, so the callback reads the history as it stands at
    // the moment each message box appears.
    f->dialogs().onShown = [&f, &seenAtMessages](const ScriptedDialogs::Shown &shown) {
        if (shown.icon != Dialogs::Icon::Exclamation && shown.icon != Dialogs::Icon::Information)
            return; // a question before the operation
        QStringList seen;
        for (const HistoryRecord &record : Records(*f))
            seen.append(Summary(record));
        seenAtMessages.append(seen);
    };

    run(*f, operation);

    QStringList written;
    for (const HistoryRecord &record : Records(*f))
        written.append(Summary(record));
    // Keeps the first, the second-to-last and the last record so whole-instrument operations need
    // not list every item; three records or fewer are compared whole.
    if (expected.size() == 3 && written.size() > 3)
        written = {written.first(), written.at(written.size() - 2), written.last()};
    QCOMPARE(written, expected);
    // The last message telling how it ended came after the last record.
    if (!seenAtMessages.isEmpty())
        QCOMPARE(seenAtMessages.last().size(), Records(*f).size());
}

void TestHistoryRecords::records_holdWhatMoved()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    run(*f, Operation::ReadProgram);
    run(*f, Operation::SendReagent);

    // ReadProgram and SendReagent each leave one record, numbered from 1.
    const QList<HistoryRecord> records = Records(*f);
    QCOMPARE(records.size(), 2);
    const HistoryRecord &read = records.at(0);
    QCOMPARE(read.sequence, 1);
    // The record's name carries no padding, while the name content keeps all 13 bytes, as "Saline
    // " below shows.
    QCOMPARE(read.name, u"On instr 5"_s);
    QCOMPARE(read.contentDigest, ProgramDigest(InstrumentProgram(5)));
    QCOMPARE(ProgramFromContent(read.content), std::optional(InstrumentProgram(5)));
    QVERIFY(!read.user.isEmpty());
    // Each record holds a user and the time it was written; 60 seconds of slack covers a slow run.
    QVERIFY(qAbs(read.time - QDateTime::currentMSecsSinceEpoch()) < 60'000);
    const HistoryRecord &sent = records.at(1);
    QCOMPARE(sent.name, u"Saline"_s);
    QCOMPARE(NameFromContent(sent.content), std::optional(QByteArray("Saline       ")));
    // The digest of a program is that of its section in Quenor.ini, as saved.
    const QByteArray file = StoreFileBytes(*f);
    // 13 is the length of "[Program05]\r\n", so start is the first byte after the header line. end
    // + 2 keeps the CRLF before the next "[". When program 5 is the last section, mid(start, -1)
    // takes the rest of the file.
    const qsizetype start = file.indexOf("[Program05]\r\n") + 13;
    const qsizetype end = file.indexOf("\r\n[", start);
    QCOMPARE(Sha256Hex(file.mid(start, end < 0 ? -1 : end + 2 - start)), read.contentDigest);
}

void TestHistoryRecords::restoreThenSendChanged_instrumentHoldsTheRestoredVersion()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // Program 5 as this PC had it, sent; then edited and sent again.
    run(*f, Operation::SendProgram);
    const ProgramRecord first = f->store().Programs[5];
    // The typed text is appended: the PC's "Decalcify!" becomes "Decalcify!?", which the
    // instrument holds padded to 13 bytes.
    f->type("txtProgramName", u"?"_s);
    f->dialogs().answer(Dialogs::Answer::Yes);
    f->click("cmdSendProgram");
    QCOMPARE(instrument.model.programAt(5).Name, QByteArray("Decalcify!?  "));

    // The first send's version comes back from the history.
    const HistoryRecord firstSend = Records(*f).at(0);
    const std::optional<ProgramRecord> recorded = ProgramFromContent(firstSend.content);
    QVERIFY(recorded);
    // Restoring puts the first version back in memory, marks program 5 unsent and appends a
    // Restore record, all checked below.
    f->window().restoreProgram(5, *recorded);
    QCOMPARE(f->store().Programs[5], first);
    QCOMPARE(UnsentPrograms(f->store()), QList<int>{5});
    QCOMPARE(Records(*f).last().operation, HistoryOperation::Restore);

    f->dialogs().answer(Dialogs::Answer::Yes);
    // Send Changed picks up the restored program because it is unsent.
    f->find<QAction>("mnSendChanged")->trigger();

    QCOMPARE(f->dialogs().last().text, u"Program05 has been sent."_s);
    // The instrument's model, its raw name bytes at program 5's address and the store reloaded
    // from disk must all hold the first version, and nothing may be left unsent.
    QCOMPARE(instrument.model.programAt(5), first);
    QCOMPARE(instrument.model.bytesAt(InstrumentModel::programAddress(5), 13),
             QByteArray("Decalcify!   "));
    QCOMPARE(ReloadedStore(*f).Programs[5], first);
    QCOMPARE(UnsentPrograms(f->store()), QList<int>());
}

void TestHistoryRecords::notWritable_toldOnceAndTheOperationGoesOn()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // A folder where the history file should be: it cannot be written.
    QVERIFY(QDir(f->folder()).mkdir(u"Quenor.history"_s));

    run(*f, Operation::ReadProgram);
    // A single dialog over both operations: the warning that the history is not written. The read
    // program still reaches memory and the saved store.
    QCOMPARE(f->dialogs().shown().size(), 1);
    QVERIFY(IsHistoryNotWritten(f->dialogs().last(), f->folder()));
    QCOMPARE(f->store().Programs[5], InstrumentProgram(5));
    QCOMPARE(ReloadedStore(*f).Programs[5], InstrumentProgram(5));

    // The second transfer adds no further warning and still updates reagent 3.
    run(*f, Operation::ReadReagent);
    QCOMPARE(f->dialogs().shown().size(), 1);
    QCOMPARE(f->store().Reagents[3], InstrumentName(3));
}

void TestHistoryRecords::historyWindow_fromTheMenu_followsTheTransfers()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    run(*f, Operation::ReadProgram);

    // The menu opens a window that the main window keeps and hands out through historyWindow().
    f->find<QAction>("mnHistory")->trigger();

    HistoryWindow *window = f->window().historyWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto *records = window->findChild<QTableView *>(u"lsRecords"_s);
    QCOMPARE(records->model()->rowCount(), 1);
    // Locked while a transfer runs; the transfer's record shows once it has ended.
    bool lockedMeanwhile = false;
    // requestReceived fires during the transfer, so the flag holds the window's state
    // mid-transfer; the row count then grows to 2 without any reload call from the test.
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, window,
                     [&] { lockedMeanwhile = !window->isEnabled(); });
    run(*f, Operation::ReadReagent);
    QVERIFY(lockedMeanwhile);
    QVERIFY(window->isEnabled());
    QCOMPARE(records->model()->rowCount(), 2);
}

QTEST_MAIN(TestHistoryRecords)
#include "tst_historyrecords.moc"
