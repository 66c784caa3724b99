/*
 * Tests the compare window against an emulated instrument that starts out holding the sample
 * store. Each case builds a connected main window, makes the instrument's model or this PC's store
 * differ where needed, and triggers a compare action. It reads the window back through helpers
 * that return its summary label and flatten its tree into text lines. It then checks the
 * instrument's request count, the store in memory and in the store file, and the history records
 * read back from disk. init clears the app settings before every test.
 */
#include "ConnectedWindow.h"
#include "app/CompareCommands.h"
#include "app/CompareWindow.h"
#include "files/ProgramFile.h"
#include "history/HistoryCheck.h"
#include "history/HistoryLog.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The instrument holds what this PC's store file holds.
struct SameInstrument : Instrument
{
    // A fresh model for each test; cases change it afterwards with setProgram and setReagentName.
    SameInstrument() { model.seedFromStore(SampleStore()); }
};

CompareWindow *Window(MainWindowFixture &f)
{
    // The compare window is held by the main window's comparing commands; tests check the pointer
    // with QVERIFY where it may not exist.
    return f.window().comparing().window();
}

QString Summary(MainWindowFixture &f)
{
    return Window(f)->findChild<QLabel *>(u"lblSummary"_s)->text();
}

// The lines of the window's list: "Program 01  Overnight | different | | on the Quenor",
// and below a line its fields: "  Vial 03: temperature | --°C | 40°C".
QStringList Lines(MainWindowFixture &f)
{
    QStringList lines;
    // Each top-level item gives one line of four columns joined by " | ", and each child an
    // indented line of three columns. An empty third column leaves two spaces between bars, as in
    // "different |  | on the Quenor".
    auto *tree = Window(f)->findChild<QTreeWidget *>(u"twItems"_s);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        lines.append(
            QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u" | "_s));
        for (int c = 0; c < item->childCount(); ++c)
            lines.append(u"  "_s + QStringList{item->child(c)->text(0), item->child(c)->text(1),
                                               item->child(c)->text(2)}
                                       .join(u" | "_s));
    }
    return lines;
}

// Chooses the window's line that begins with start.
void Choose(MainWindowFixture &f, const QString &start)
{
    auto *tree = Window(f)->findChild<QTreeWidget *>(u"twItems"_s);
    // The old selection is cleared first, so only lines that begin with start end up chosen; every
    // such line is selected.
    tree->clearSelection();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->text(0).startsWith(start))
            tree->topLevelItem(i)->setSelected(true);
    }
}

QList<HistoryRecord> Records(const MainWindowFixture &f)
{
    HistoryContents history;
    ReadHistory(HistoryFileName(WithTrailingSeparator(f.folder())), history);
    return history.records;
}

} // namespace

// File > "Compare with Quenor..." and "Compare with File...", their window's
// Take and Send, and the check before a send, against an emulated instrument.
class TestCompare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void identical_allTheSameAndNothingChanges();
    void differences_data();
    void differences();
    void silentAfter40_showsWhatWasComparedAndChangesNothing();
    void take_fromQuenor_asARead();
    void send_toQuenor_asASend();
    void sendAll_instrumentChangedSinceRead_offersToCompareFirst_data();
    void sendAll_instrumentChangedSinceRead_offersToCompareFirst();
    void withFile_programFileAndStoreFile();
};

void TestCompare::init()
{
    AppSettings::Open().clear();
}

void TestCompare::identical_allTheSameAndNothingChanges()
{
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // A copy of the store and the file's bytes taken before comparing, to prove the comparison
    // changes neither.
    const ProgramStore before = f->store();
    const QByteArray file = StoreFileBytes(*f);

    f->find<QAction>("mnCompare")->trigger();

    QVERIFY(Window(*f));
    QVERIFY(Window(*f)->isVisible());
    QCOMPARE(Summary(*f), u"99 programs and 200 reagent names compared with the Quenor. They are "
                          "all the same."_s);
    QVERIFY(Lines(*f).isEmpty());
    // The same transactions as a whole read: the LM program 2 in 78.
    QCOMPARE(instrument.model.requests().size(), 2600 + 98 * 138 + 78);
    QCOMPARE(f->store().Programs, before.Programs);
    QCOMPARE(f->store().Reagents, before.Reagents);
    QCOMPARE(StoreFileBytes(*f), file);
    const QList<HistoryRecord> records = Records(*f);
    // A comparison leaves exactly one history record, and it shows no dialog when everything is
    // the same.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().operation, HistoryOperation::Compare);
    QCOMPARE(records.first().reason, u"all the same"_s);
    QVERIFY(f->dialogs().shown().isEmpty());
}

void TestCompare::differences_data()
{
    // change picks one setup in the switch below; lines are the first lines the list must show.
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("a vial's temperature changed on the instrument since read")
        << 1
        << QStringList{u"Program 01  Overnight | different |  | on the Quenor"_s,
                       u"  Vial 03: temperature | H/C off | 40°C"_s};
    QTest::newRow("a name changed on this PC since read")
        << 2
        << QStringList{u"Reagent 007  Alcohol | different |  | on this PC"_s,
                       u"  Name | Alcohol | Ethanol 100%"_s};
    QTest::newRow("an LM/EM switch, never moved")
        << 3
        << QStringList{u"Program 05  Decalcify | different |  | unknown: never read or sent"_s};
    QTest::newRow("a blank-named program with steps on the instrument")
        << 4
        << QStringList{u"Program 20   | different |  | unknown: never read or sent"_s,
                       u"  Vial 01: reagent | 001: EMPTY | 004: Ethanol 70%"_s};
}

void TestCompare::differences()
{
    QFETCH(int, change);
    QFETCH(QStringList, lines);
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument);
    switch (change) {
    case 1: {
        // Program 1 is read first so the PC knows what the instrument held; only the instrument
        // then changes, so the difference is reported as on the Quenor.
        f->click("cmdReadProgram"); // program 1, read: both agree
        ProgramRecord program = SampleStore().Programs[1];
        program.Vials[3].Temp = 40;
        instrument.model.setProgram(1, program);
        break;
    }
    case 2:
        // Reagent 7 is read and then changed only in this PC's store, so the difference lies on
        // this PC.
        f->clickTab(1);
        f->erase("txtRead");
        f->type("txtRead", u"7"_s);
        f->click("cmdReadReagents");
        f->store().Reagents[7] = FitName("Alcohol", false);
        break;
    case 3: {
        // Program 5 gets Type 0 on the instrument only; it was never read or sent, so where it
        // changed is unknown.
        ProgramRecord program = SampleStore().Programs[5];
        program.Type = 0;
        instrument.model.setProgram(5, program);
        break;
    }
    case 4: {
        // A blank program 20 on the instrument gets one step in vial 1, with reagent 4 where this
        // PC holds reagent 1.
        ProgramRecord program = ProgramRecord::empty();
        program.Vials[1] = Step(4, 2, 0, 1, 0, 0);
        instrument.model.setProgram(20, program);
        break;
    }
    }

    f->find<QAction>("mnCompare")->trigger();

    const QStringList shown = Lines(*f);
    // Only the first lines are compared; on failure the message shows every line listed.
    QVERIFY2(shown.size() >= lines.size(), qPrintable(shown.join(u'\n')));
    QCOMPARE(shown.first(lines.size()), lines);
    QVERIFY(Summary(*f).contains(u"Different: "_s));
}

void TestCompare::silentAfter40_showsWhatWasComparedAndChangesNothing()
{
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument, SilentPeriod);
    // The fault is set after the window connects, so the device search's transaction counts toward
    // the 40. At 13 bytes a name, the 39 bytes read cover three names, and the read stops at
    // reagent 4.
    instrument.model.faults.silentAfterTransactions = 40;
    const ProgramStore before = f->store();
    const QByteArray file = StoreFileBytes(*f);

    f->find<QAction>("mnCompare")->trigger();

    // The device search made one transaction: 39 bytes, three names, were read.
    QCOMPARE(Summary(*f), u"0 programs and 3 reagent names compared with the Quenor. They are all "
                          "the same.\nStopped at Reagent 004: the Quenor did not answer correctly. "
                          "What was not read is not compared."_s);
    QCOMPARE(f->store().Programs, before.Programs);
    QCOMPARE(f->store().Reagents, before.Reagents);
    QCOMPARE(StoreFileBytes(*f), file);
    QCOMPARE(Records(*f).size(), 1);
    // Even a comparison cut short leaves one history record, marked Failed, and changes neither
    // the store nor its file.
    QCOMPARE(Records(*f).first().outcome, HistoryOutcome::Failed);
}

void TestCompare::take_fromQuenor_asARead()
{
    SameInstrument instrument;
    // The instrument is changed before the window connects, so this PC never read program 1 or
    // reagent 9 in their new form.
    ProgramRecord changed = SampleStore().Programs[1];
    changed.Vials[3].Temp = 40;
    instrument.model.setProgram(1, changed);
    instrument.model.setReagentName(9, FitName("Xylol", false));
    auto f = ConnectedWindow(instrument);
    f->find<QAction>("mnCompare")->trigger();
    // The request count after the comparison, so any traffic caused by Take would show up.
    const int requests = int(instrument.model.requests().size());

    Choose(*f, u"Program 01"_s);
    // Top-level item 1 is the line after Program 01, whose field lines are its children; here that
    // is Reagent 009.
    Window(*f)->findChild<QTreeWidget *>(u"twItems"_s)->topLevelItem(1)->setSelected(true);
    f->dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(Window(*f)->findChild<QPushButton *>(u"cmdTake"_s), Qt::LeftButton);

    QCOMPARE(f->dialogs().last().text, u"Program01, Reagent 009 on this PC will be replaced by "
                                       "those stored on the Quenor. Are you sure?"_s);
    // Nothing read again: taken from what the comparison read.
    QCOMPARE(instrument.model.requests().size(), requests);
    QCOMPARE(f->store().Programs[1], changed);
    // The store keeps names padded to 13 characters: "Xylol" and eight spaces.
    QCOMPARE(f->store().Reagents[9], QByteArray("Xylol        "));
    const ProgramStore saved = ReloadedStore(*f);
    QCOMPARE(saved.Programs[1], changed);
    QCOMPARE(saved.Reagents[9], QByteArray("Xylol        "));
    // Taking counts as a read, so program 1 is not left unsent; the list empties once nothing
    // differs.
    QCOMPARE(UnsentPrograms(f->store()), QList<int>());
    QCOMPARE(Records(*f).last().operation, HistoryOperation::Take);
    QVERIFY(Lines(*f).isEmpty());
}

void TestCompare::send_toQuenor_asASend()
{
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->showProgram(5);
    f->type("txtProgramName", u"!"_s);
    f->find<QAction>("mnCompare")->trigger();
    // Requests are cleared after the comparison, so the count below is that of the send alone.
    instrument.model.clearRequests();

    Choose(*f, u"Program 05"_s);
    f->dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(Window(*f)->findChild<QPushButton *>(u"cmdSendChosen"_s), Qt::LeftButton);

    // 138 requests, the same as a whole program read in the identical test.
    QCOMPARE(instrument.model.requests().size(), 138);
    QCOMPARE(instrument.model.programAt(5), f->store().Programs[5]);
    QCOMPARE(ReloadedStore(*f).Programs[5], f->store().Programs[5]);
    QCOMPARE(f->dialogs().last().text, u"Program05 has been sent."_s);
    QVERIFY(Lines(*f).isEmpty());
}

void TestCompare::sendAll_instrumentChangedSinceRead_offersToCompareFirst_data()
{
    QTest::addColumn<Dialogs::Answer>("answer");
    QTest::newRow("compare first") << Dialogs::Answer::Yes;
    QTest::newRow("send all the same") << Dialogs::Answer::No;
    QTest::newRow("cancel") << Dialogs::Answer::Cancel;
}

void TestCompare::sendAll_instrumentChangedSinceRead_offersToCompareFirst()
{
    QFETCH(Dialogs::Answer, answer);
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // Programs 1 and 2 are read, so they are the ones the check before Send All looks at. The
    // instrument's program 1 is then changed in vial 1, and the requests and dialogs recorded so
    // far are cleared.
    f->click("cmdReadProgram"); // program 1, read: both agree
    f->showProgram(2);
    f->click("cmdReadProgram");
    ProgramRecord changed = SampleStore().Programs[1];
    changed.Vials[1].Hrs = 9;
    instrument.model.setProgram(1, changed);
    instrument.model.clearRequests();
    f->dialogs().clear();

    // Answers are used in the order they are queued: the first goes to Send All's question, the
    // second to the check, which is shown().at(1).
    f->dialogs().answer(Dialogs::Answer::Yes); // Send All's question
    f->dialogs().answer(answer);
    f->find<QAction>("mnSendAll")->trigger();

    const ScriptedDialogs::Shown check = f->dialogs().shown().at(1);
    QCOMPARE(check.title, u"Send All to Quenor"_s);
    QCOMPARE(check.text, u"Program01 has been changed on the Quenor since this PC last read or "
                         "sent it, and sending overwrites those changes.\r\n\r\nCompare with the "
                         "Quenor first?"_s);
    QCOMPARE(check.buttons, Dialogs::Buttons::YesNoCancel);
    // Only programs 1 and 2 were checked: what this PC last read or sent.
    const qsizetype checked = 138 + 78;
    switch (answer) {
    // Yes sends nothing and opens the comparison, with program 1 on its first line.
    case Dialogs::Answer::Yes:
        QCOMPARE(instrument.model.programAt(1), changed);
        QVERIFY(Window(*f));
        QCOMPARE(Lines(*f).first(), u"Program 01  Overnight | different |  | on the Quenor"_s);
        break;
    case Dialogs::Answer::No:
        // No sends anyway: the check, then 2600 requests for the names and 99 × 138 for the
        // programs, 16478 in all; the instrument's program 1 is overwritten.
        QCOMPARE(instrument.model.requests().size(), checked + 2600 + 99 * 138);
        QCOMPARE(instrument.model.programAt(1), SampleStore().Programs[1]);
        break;
    default:
        // Cancel leaves only the check's requests, and the instrument keeps its change.
        QCOMPARE(instrument.model.requests().size(), checked);
        QCOMPARE(instrument.model.programAt(1), changed);
        break;
    }
}

void TestCompare::withFile_programFileAndStoreFile()
{
    SameInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // A program file of program 1 with another name, beside the current program 1.
    ProgramStore other = SampleStore();
    other.Programs[1].Name = FitName("From a file", false);
    const QString programFile = f->folder() + u"/program.txt"_s;
    QVERIFY(!WriteProgramFile(other, 1, programFile));
    // The queued text is the file name the open dialog returns.
    f->dialogs().answerText(programFile);
    f->find<QAction>("mnCompareFile")->trigger();
    QCOMPARE(Summary(*f).left(38), u"1 programs and 0 reagent names compare"_s);
    QCOMPARE(Lines(*f).at(1), u"  Name | Overnight | From a file"_s);

    // Another PC's store file: every program and name.
    QTemporaryDir otherPc;
    // The other store differs from this PC's in program 1's name and reagent 3. A comparison with
    // a file hides Send Chosen.
    other.Reagents[3] = FitName("Aqua", false);
    WriteStoreFile(other, otherPc.path());
    f->dialogs().answerText(otherPc.filePath(u"Quenor.ini"_s));
    f->find<QAction>("mnCompareFile")->trigger();
    QVERIFY(Summary(*f).startsWith(u"99 programs and 200 reagent names compared with "_s));
    QVERIFY(Summary(*f).endsWith(u"Different: Program01, Reagent 003."_s));
    QVERIFY(!Window(*f)->findChild<QPushButton *>(u"cmdSendChosen"_s)->isVisible());

    // Taken from a file, as an import: a change on this PC, not yet sent.
    Choose(*f, u"Reagent 003"_s);
    f->dialogs().answer(Dialogs::Answer::Yes);
    QTest::mouseClick(Window(*f)->findChild<QPushButton *>(u"cmdTake"_s), Qt::LeftButton);
    QCOMPARE(f->store().Reagents[3], QByteArray("Aqua         "));
    QCOMPARE(UnsentReagents(f->store()), QList<int>{3});
    // The store file on disk still holds the sample reagent 3: the taken name stays in memory and
    // is marked unsent.
    QCOMPARE(ReloadedStore(*f).Reagents[3], SampleStore().Reagents[3]);

    // Neither kind of file.
    const QString notes = f->folder() + u"/notes.txt"_s;
    // A file in neither format gets a message instead of a comparison.
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just notes\r\n");
    file.close();
    f->dialogs().answerText(notes);
    f->find<QAction>("mnCompareFile")->trigger();
    QCOMPARE(f->dialogs().last().text, u"This is neither a program file nor a store file."_s);
}

QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
