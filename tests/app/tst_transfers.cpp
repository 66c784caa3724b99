/*
 * Drives the main window against an emulated instrument on a pty to check how programs and reagent
 * names are read and sent: what ends up in instrument memory, in the in-memory store and in the
 * saved store file, and what the progress bars, dialogs and locked controls show along the way.
 * Each test seeds a SeededInstrument whose programs and names differ from the local sample store
 * and connects a window to it with ConnectedWindow. It then starts a transfer by a click or
 * through StartTransfer and compares the emulator's request log and memory with the window's
 * state. Any dialog answer must be scripted on f->dialogs() before the action that shows the
 * dialog. Some tests inject instrument faults, a vanishing port or a read-only folder to check
 * error messages and what is kept. The exit tests check which unsent changes make closing ask
 * first.
 */
#include "ConnectedWindow.h"
#include "ReadOnlyFolder.h"
#include "TransferActions.h"
#include "device/SerialLink.h"
#include "device/core/MemoryMap.h"
#include "emulator/InstrumentModel.h"
#include "emulator/PtyInstrument.h"
#include "files/ProgramFile.h"
#include "store/StoreFile.h"
#include "ui/AppSettings.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the instrument holds: programs and names unlike the local store's.
ProgramRecord InstrumentEm()
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = "Instrument EM";
    program.Type = 1;
    // Every one of the 24 vials gets a step whose fields vary with v, so a byte read into the
    // wrong vial or field changes the record and fails the comparisons with InstrumentEm().
    for (int v = 1; v <= 24; ++v)
        program.Vials[v] = Step(v + 20, v % 6, v % 2, v % 4, v + 10, v % 3 ? 0 : 40);
    // 12345 minutes is 205 h 45 min, the total that readProgram_em expects on screen; because this
    // value is not recomputed, any recompute during the read would show up as a mismatch.
    program.Duration = 12345; // the instrument's own total, taken as it stands
    return program;
}

ProgramRecord InstrumentLm()
{
    ProgramRecord program = ProgramRecord::empty();
    // The name is padded by hand to 13 bytes, the width a name takes at the start of a program
    // block (see memory.first(13) in sendProgram).
    program.Name = "Instr LM     ";
    program.Type = 0;
    // Only 12 vials are filled for this type-0 program. Because readProgram_lm compares the read
    // record with this one and also checks vial 13 against Step(1, 0, 0, 0, 0, 0), the untouched
    // vials of empty() must equal that step.
    for (int v = 1; v <= 12; ++v)
        program.Vials[v] = Step(v + 1, 2, 0, 0, 5 * v, 0);
    // Unlike InstrumentEm, the total here comes from RecomputeDuration, so the read LM program
    // must compare equal with a computed duration.
    RecomputeDuration(program);
    return program;
}

QByteArray InstrumentReagent(int n)
{
    // The checks, for example "Inst 7       ", show that the result is padded to 13 bytes, the
    // size of one reagent name in memory.
    return FitName("Inst " + QByteArray::number(n), false);
}

// Seeds programs 5 and 7 and every name from 1 to ReagentCount; the tests read these back and
// compare them with the builders above.
struct SeededInstrument : EmulatedInstrument
{
    SeededInstrument()
    {
        model.setProgram(5, InstrumentEm());
        model.setProgram(7, InstrumentLm());
        // Left in the LM program's tail by an earlier use: never read.
        model.setByteAt(InstrumentModel::programAddress(7) + 17 + 5 * 12, 99);
        for (int n = 1; n <= ReagentCount; ++n)
            model.setReagentName(n, InstrumentReagent(n));
    }
};

// The progress bar's value with its maximum and the percentage label at that moment.
struct ProgressStep
{
    int value;
    int maximum;
    QString percent;
    // The defaulted comparison lets QCOMPARE take whole steps; when one fails, the toString
    // overload below prints both sides.
    bool operator==(const ProgressStep &) const = default;
};

// QTest uses this overload when printing a failed ProgressStep comparison and frees the qstrdup'ed
// buffer with delete[]; a step prints as "17/138 12%".
char *toString(const ProgressStep &step)
{
    return qstrdup(QByteArray::number(step.value) + '/' + QByteArray::number(step.maximum) + ' ' +
                   step.percent.toUtf8());
}

// Returns a heap list that gets one entry per valueChanged of the named bar. The bar owns the list
// through its destroyed signal, so the list must not be used after the window is gone. Each entry
// takes the label's text at the moment the value changes, so the percentages checked later are the
// ones the label shows when each new value is set.
QList<ProgressStep> *RecordProgress(MainWindowFixture &f, const char *bar, const char *label)
{
    auto *steps = new QList<ProgressStep>;
    auto *progress = f.find<QProgressBar>(bar);
    auto *percent = f.find<QLabel>(label);
    // With the bar as context object, the connection ends with the bar; the lambda copies the
    // three pointers, so it does not depend on this function's frame.
    QObject::connect(progress, &QProgressBar::valueChanged, progress, [=](int value) {
        steps->append({value, progress->maximum(), percent->text()});
    });
    QObject::connect(progress, &QObject::destroyed, [steps] { delete steps; });
    return steps;
}

using Operation = TransferAction;

} // namespace

// Registering the alias lets TransferAction serve as a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Operation)

// The transfers of programs and reagent names through the main window,
// against an emulated instrument on a pty.
class TestTransfers : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. Clearing AppSettings there makes each test start from
    // default settings, whatever the previous test stored.
    void init();

    void readProgram_em_replacesTheLocalCopyAndSavesIt();
    void readProgram_lm_readsTwelveSteps();
    void sendProgram_data();
    void sendProgram();
    void sendProgram_no_changesNothing();
    void readReagent_replacesItsLineOnly();
    void readAll_stopAtReagent57();
    void readAll_complete_savesAllNames();
    void sendReagent_fiveLetters_paddedToThirteen();
    void sendReagent_one_asksFirst_data();
    void sendReagent_one_asksFirst();
    void reagentMenu_pasteAndDelete_followSend();
    void reagentMenu_paste_sendsTheCopiedName();

    void faults_data();
    void faults();
    void readOnlyFolder_saveFailure_keepsTheDataInMemory_data();
    void readOnlyFolder_saveFailure_keepsTheDataInMemory();
    void duringTransfer_windowLocked_data();
    void duringTransfer_windowLocked();

    void exit_changedProgram_asksFirst();
    void exit_afterSendOrRead_asksNothing();
    void exit_importAndFailedNameSend_asksFirst();
    void exit_duringReadAll_endsAfterTheCurrentName();
    void lockedFileMenu_shortcutDoesNothing();

private:
    void runOperation(MainWindowFixture &f, Operation operation);
};

void TestTransfers::init()
{
    AppSettings::Open().clear();
}

void TestTransfers::readProgram_em_replacesTheLocalCopyAndSavesIt()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    auto *progress = RecordProgress(*f, "pbPrograms", "lblPercent2");
    f->showProgram(5);

    // No dialog answer is scripted: reading a program asks nothing, which the test confirms below.
    f->click("cmdReadProgram");

    // Saved and kept as read, the instrument's own total included: program 5
    // was EM before, so showing it changes no type and recomputes nothing.
    QCOMPARE(ReloadedStore(*f).Programs[5], InstrumentEm());
    QCOMPARE(f->store().Programs[5], InstrumentEm());
    // 138 single-byte requests: the 17 bytes before the steps, 24 steps of 5 bytes (120), and the
    // type byte at offset 149, so 17 + 120 + 1 = 138.
    QCOMPARE(instrument.model.requests().size(), 138);
    // Shown again: the name, total and 24 lines of the program read.
    QCOMPARE(f->text("txtProgramName"), u"Instrument EM"_s);
    // 12345 min / 60 = 205 remainder 45.
    QCOMPARE(f->text("lblDuration"), u"Total Time: 205h 45min"_s);
    QCOMPARE(f->lines("lsVials").size(), 24);
    // The lines show the reagent names of this PC.
    QCOMPARE(f->lines("lsVials").at(0),
             u"Vial 01: "_s + QString(13, u' ') + u" AG1 01:11 --°C PAUSE"_s);
    // The next-to-last step is the full bar at 100%; the last resets the bar to 0 with an empty
    // label, so the bar is cleared after every program transfer.
    QCOMPARE(progress->at(progress->size() - 2), (ProgressStep{138, 138, u"100%"_s}));
    QCOMPARE(progress->last(), (ProgressStep{0, 138, QString()}));
    QCOMPARE(f->text("lblPercent2"), QString());
    // Only what the user can undo by reading it again was replaced: nothing was asked.
    QVERIFY(f->dialogs().shown().isEmpty());
    // Both the button and the program number field are enabled again once the transfer ends.
    QVERIFY(f->find<QPushButton>("cmdReadProgram")->isEnabled());
    QVERIFY(f->find<QWidget>("txtReadProgram")->isEnabled());
}

void TestTransfers::readProgram_lm_readsTwelveSteps()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    auto *progress = RecordProgress(*f, "pbPrograms", "lblPercent2");
    f->showProgram(7);

    f->click("cmdReadProgram");

    // For a type-0 program only 12 steps are read: 17 + 12 * 5 + 1 = 78.
    QCOMPARE(instrument.model.requests().size(), 78);
    // The 18th request (index 17) is program 7's type byte, at 8192 + 6 * 150 + 149. The type is
    // therefore read right after the first 17 bytes, before any steps, and it decides how many
    // steps follow.
    QCOMPARE(instrument.model.requests().at(17), ReadRequest(8192 + 6 * 150 + 149));
    QCOMPARE(f->store().Programs[7], InstrumentLm());
    // Vials the LM program does not read come out as the empty step, so the stray 99 that
    // SeededInstrument placed after the 12th step never reaches the store.
    QCOMPARE(f->store().Programs[7].Vials[13], Step(1, 0, 0, 0, 0, 0));
    QCOMPARE(ReloadedStore(*f).Programs[7], InstrumentLm());
    QCOMPARE(f->lines("lsVials").size(), 12);
    // While the type is still unknown, the bar's maximum is the EM count of 138 (17 / 138 gives
    // 12%). Once the type byte is read it drops to 78 (18 / 78 gives 23%).
    QCOMPARE(progress->at(16), (ProgressStep{17, 138, u"12%"_s}));
    QCOMPARE(progress->at(17), (ProgressStep{18, 78, u"23%"_s}));
    QCOMPARE(progress->at(progress->size() - 2), (ProgressStep{78, 78, u"100%"_s}));
    QCOMPARE(progress->last().value, 0);
}

void TestTransfers::sendProgram_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("EM program 1") << 1;
    QTest::newRow("LM program 2 with a tail from an earlier EM use") << 2;
}

void TestTransfers::sendProgram()
{
    QFETCH(int, program);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->showProgram(program);
    ProgramRecord &local = f->store().Programs[program];
    // In use for EM; for LM a tail left from an earlier EM use.
    local.Vials[20] = Step(9, 5, 1, 7, 7, 50);
    // A copy taken before sending, because the instrument memory and the saved file are checked
    // against the program as it was when sent.
    const ProgramRecord sent = local;
    const QByteArray before = StoreFileBytes(*f);

    // The confirmation is answered Yes in advance, since the click shows it right away.
    f->dialogs().answer(Dialogs::Answer::Yes);
    f->click("cmdSendProgram");

    const ScriptedDialogs::Shown question = f->dialogs().shown().value(0);
    QCOMPARE(question.title, u"Send Program to Quenor"_s);
    QCOMPARE(question.text,
             u"Program0"_s + QString::number(program) +
                 u", which is stored on the Quenor, will be overwritten. Are you sure?"_s);
    QCOMPARE(question.icon, Dialogs::Icon::None);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    QCOMPARE(f->dialogs().shown().size(), 1);

    // Both rows make 138 requests: all 24 step slots are written even for the LM program, with
    // unused vials filled as below.
    QCOMPARE(instrument.model.requests().size(), 138);
    // Program n's 150-byte block starts at 8192 + (n - 1) * 150; for example, program 2 starts at
    // 8342.
    const int base = 8192 + (program - 1) * 150;
    const QByteArray memory = instrument.model.bytesAt(base, 150);
    QCOMPARE(memory.first(13), sent.Name);
    for (int v = 1; v <= 24; ++v) {
        // Vials the program does not use go out as Step(1, 0, 0, 0, 0, 0), so the LM row's vial-20
        // tail never reaches the instrument.
        const VialStep step = sent.usesVial(v) ? sent.Vials[v] : Step(1, 0, 0, 0, 0, 0);
        QByteArray bytes;
        // Each step is 5 bytes in this order: reagent, Pause * 128 + Agit, hours, minutes,
        // temperature. For example, Pause 1 with Agit 3 gives the byte 131.
        for (const int value :
             {step.Reagent, step.Pause * 128 + step.Agit, step.Hrs, step.Min, step.Temp})
            bytes += char(value);
        QCOMPARE(memory.sliced(17 + 5 * (v - 1), 5), bytes);
    }
    // The type byte sits last in the block, at offset 149.
    QCOMPARE(int(quint8(memory[149])), sent.Type);
    // A successful send also saves the store, so the file changes and reloading it yields exactly
    // the sent program.
    QVERIFY(StoreFileBytes(*f) != before);
    QCOMPARE(ReloadedStore(*f).Programs[program], sent);
}

void TestTransfers::sendProgram_no_changesNothing()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->showProgram(5);
    // Typing into the name makes program 5 an edited program. The snapshots below are taken after
    // that edit, so the edit itself is expected to stay.
    f->type("txtProgramName", u"X"_s);
    const ProgramStore store = f->store();
    const QByteArray file = StoreFileBytes(*f);
    // The whole emulated memory is captured, so a write anywhere, not only in program 5's block,
    // would fail the comparison.
    const QByteArray memory = instrument.model.bytesAt(0, InstrumentModel::MemorySize);

    f->dialogs().answer(Dialogs::Answer::No);
    f->click("cmdSendProgram");

    QCOMPARE(f->dialogs().shown().size(), 1);
    // Answering No sends nothing: the emulator saw no request at all.
    QVERIFY(instrument.model.requests().isEmpty());
    QCOMPARE(instrument.model.bytesAt(0, InstrumentModel::MemorySize), memory);
    QCOMPARE(StoreFileBytes(*f), file);
    QCOMPARE(f->store().Programs, store.Programs);
    QVERIFY(f->find<QPushButton>("cmdSendProgram")->isEnabled());
}

void TestTransfers::readReagent_replacesItsLineOnly()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    const QStringList before = f->lines("lsReagents");
    const QByteArray file = StoreFileBytes(*f);
    // The field is cleared before typing, so it holds just "7" rather than text appended to its
    // previous value.
    f->erase("txtRead");
    f->type("txtRead", u"7"_s);

    f->click("cmdReadReagents");

    QCOMPARE(instrument.model.requests().size(), 13);
    // Reagent n's 13 bytes start at 4096 + (n - 1) * 13; reagent 7 therefore starts at 4174, read
    // one byte per request.
    QCOMPARE(instrument.model.requests().first(), ReadRequest(4096 + 6 * 13));
    QCOMPARE(f->store().Reagents[7], QByteArray("Inst 7       "));
    QStringList expected = before;
    // List index 6 is reagent 7. Every other line must stay exactly as before.
    expected[6] = u"Reagent 007: \"Inst 7       \""_s;
    QCOMPARE(f->lines("lsReagents"), expected);
    QCOMPARE(f->selectedLine("lsReagents"), 6);
    // The editor shows the name without its trailing padding, and the label names the selected
    // reagent.
    QCOMPARE(f->text("txtReagent"), u"Inst 7"_s);
    QCOMPARE(f->text("lblReagents"), u"Reagent 007:"_s);
    // Reading a single name updates memory and the list but does not save the store file.
    QCOMPARE(StoreFileBytes(*f), file);
}

void TestTransfers::readAll_stopAtReagent57()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    auto *progress = RecordProgress(*f, "pbReagents", "lblPercent");
    auto *button = f->find<QPushButton>("cmdReadAllReagents");
    bool clicked = false;
    // The lambda runs on each request the pty receives. ReadRequest(4096 + 56 * 13) is the first
    // byte of reagent 57, so Stop is clicked once while that name is being read.
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, button,
                     [&](const QByteArray &line) {
                         if (line == ReadRequest(4096 + 56 * 13) && !clicked) {
                             clicked = true;
                             QCOMPARE(button->text(), u"Stop"_s);
                             QVERIFY(button->isEnabled());
                             QVERIFY(!f->find<QPushButton>("cmdReadReagents")->isEnabled());
                             // The click is made from inside the transfer, which shows that the
                             // button, labelled Stop, still takes clicks while the other reagent
                             // buttons are locked.
                             QTest::mouseClick(button, Qt::LeftButton);
                         }
                     });

    f->click("cmdReadAllReagents");

    QVERIFY(clicked);
    // Exactly 57 names were read: the name under way when Stop was clicked is finished, and no
    // byte of reagent 58 is requested.
    QCOMPARE(instrument.model.requests().size(), 57 * 13);
    const ProgramStore saved = ReloadedStore(*f);
    for (int n = 1; n <= ReagentCount; ++n) {
        // Names after 57 keep the sample store's values, both in memory and in the file saved on
        // stopping.
        const QByteArray expected = n <= 57 ? InstrumentReagent(n) : SampleStore().Reagents[n];
        QCOMPARE(f->store().Reagents[n], expected);
        QCOMPARE(saved.Reagents[n], expected);
    }
    // 57 / 200 is 28.5%, shown as "28%": the label drops the fraction.
    QCOMPARE(progress->at(progress->size() - 2), (ProgressStep{57, 200, u"28%"_s}));
    // Afterwards the reagent bar goes back to 1 with an empty label, whereas the program bar goes
    // back to 0.
    QCOMPARE(progress->last(), (ProgressStep{1, 200, QString()}));
    QCOMPARE(button->text(), u"Read ALL from Quenor"_s);
    QVERIFY(f->find<QPushButton>("cmdReadReagents")->isEnabled());
    QVERIFY(f->dialogs().shown().isEmpty());
}

void TestTransfers::readAll_complete_savesAllNames()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    auto *progress = RecordProgress(*f, "pbReagents", "lblPercent");

    f->click("cmdReadAllReagents");

    // 200 names of 13 bytes each: 200 * 13 = 2600 requests.
    QCOMPARE(instrument.model.requests().size(), 2600);
    QCOMPARE(progress->at(progress->size() - 2), (ProgressStep{200, 200, u"100%"_s}));
    QCOMPARE(progress->last(), (ProgressStep{1, 200, QString()}));
    const ProgramStore saved = ReloadedStore(*f);
    for (int n = 1; n <= ReagentCount; ++n)
        QCOMPARE(saved.Reagents[n], InstrumentReagent(n));
    QCOMPARE(f->lines("lsReagents").at(199), u"Reagent 200: \"Inst 200     \""_s);
    // A complete read leaves the caption showing the window as connected.
    QCOMPARE(f->window().windowTitle(), u"Quenor - connected on COM1"_s);
}

void TestTransfers::sendReagent_fiveLetters_paddedToThirteen()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    // List index 11 is reagent 12.
    f->pickLine("lsReagents", 11);
    f->erase("txtReagent");
    f->type("txtReagent", u"Resin"_s);

    f->click("cmdSend");

    // No question is asked: of the reagent names, only reagent 1 asks before sending.
    QVERIFY(f->dialogs().shown().isEmpty());
    QCOMPARE(instrument.model.requests().size(), 13);
    // "Resin" plus 8 spaces fills the 13 bytes, one request per byte.
    QCOMPARE(instrument.model.reagentNameAt(12), QByteArray("Resin        "));
    QCOMPARE(f->store().Reagents[12], QByteArray("Resin        "));
    QCOMPARE(ReloadedStore(*f).Reagents[12], QByteArray("Resin        "));
    QCOMPARE(f->lines("lsReagents").at(11), u"Reagent 012: \"Resin        \""_s);
    QCOMPARE(f->selectedLine("lsReagents"), 11);
    // The central widget is enabled again after the send.
    QVERIFY(f->find<QWidget>("centralWidget")->isEnabled());
}

void TestTransfers::sendReagent_one_asksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestTransfers::sendReagent_one_asksFirst()
{
    QFETCH(bool, yes);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    f->pickLine("lsReagents", 0);
    f->erase("txtReagent");
    f->type("txtReagent", u"Nothing"_s);
    const QByteArray file = StoreFileBytes(*f);
    bool lockedWhileAsked = false;
    // onShown runs while the question is open, so it records whether the window was locked at that
    // moment rather than after the answer.
    f->dialogs().onShown = [&](const ScriptedDialogs::Shown &) {
        lockedWhileAsked = !f->find<QWidget>("centralWidget")->isEnabled();
    };

    f->dialogs().answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    f->click("cmdSend");

    const ScriptedDialogs::Shown question = f->dialogs().shown().value(0);
    QCOMPARE(question.title, u"Are you sure?"_s);
    QCOMPARE(question.text, u"Are you sure that you want to rename this reagent? It is used by "
                            "the Quenor to designate an empty vial."_s);
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    // The window is locked while the question is open and unlocked again afterwards, whatever the
    // answer.
    QVERIFY(lockedWhileAsked);
    QVERIFY(f->find<QWidget>("centralWidget")->isEnabled());
    if (yes) {
        QCOMPARE(instrument.model.reagentNameAt(1), QByteArray("Nothing      "));
        QCOMPARE(ReloadedStore(*f).Reagents[1], QByteArray("Nothing      "));
    } else {
        QVERIFY(instrument.model.requests().isEmpty());
        QCOMPARE(f->store().Reagents[1], SampleStore().Reagents[1]);
        QCOMPARE(StoreFileBytes(*f), file);
        // On No, the typed text stays in the editor, but neither the store nor the file takes it.
        QCOMPARE(f->text("txtReagent"), u"Nothing"_s);
    }
}

void TestTransfers::reagentMenu_pasteAndDelete_followSend()
{
    // Without an instrument, Delete stays disabled, and Paste stays disabled even after a Copy,
    // because both send a name.
    MainWindowFixture f; // no instrument
    f.clickTab(1);
    auto *copy = f.find<QAction>("mnReagentCopy");
    auto *paste = f.find<QAction>("mnReagentPaste");
    auto *erase = f.find<QAction>("mnReagentDelete");
    QVERIFY(copy->isEnabled());
    QVERIFY(!erase->isEnabled());
    f.chooseFromLineMenu("lsReagents", 0, "mnReagent", "mnReagentCopy");
    QVERIFY(!paste->isEnabled());

    SeededInstrument instrument;
    auto connected = ConnectedWindow(instrument);
    connected->clickTab(1);
    QVERIFY(connected->find<QAction>("mnReagentDelete")->isEnabled());
    QVERIFY(!connected->find<QAction>("mnReagentPaste")->isEnabled());
    connected->chooseFromLineMenu("lsReagents", 0, "mnReagent", "mnReagentCopy");
    // On the connected window, Paste becomes enabled once a name has been copied.
    QVERIFY(connected->find<QAction>("mnReagentPaste")->isEnabled());

    // Delete sends the empty name: 13 spaces.
    connected->pickLine("lsReagents", 29);
    // The line is selected first, so the menu works on reagent 30, list index 29.
    connected->chooseFromLineMenu("lsReagents", 29, "mnReagent", "mnReagentDelete");
    QCOMPARE(instrument.model.reagentNameAt(30), QByteArray(13, ' '));
    QCOMPARE(connected->lines("lsReagents").at(29), u"Reagent 030: \"             \""_s);
    // After Delete, the editor shows the blanked name as empty text.
    QCOMPARE(connected->text("txtReagent"), QString());
}

void TestTransfers::reagentMenu_paste_sendsTheCopiedName()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->clickTab(1);
    f->pickLine("lsReagents", 4);
    // Copies reagent 5 (list index 4).
    f->chooseFromLineMenu("lsReagents", 4, "mnReagent", "mnReagentCopy");
    // The name reagent 5 has when pasted counts, not the one when copied.
    f->erase("txtReagent");
    f->type("txtReagent", u"Ethanol 99%"_s);
    f->click("cmdSend");
    // List index 8 is reagent 9, the reagent the paste goes to.
    f->pickLine("lsReagents", 8);

    f->chooseFromLineMenu("lsReagents", 8, "mnReagent", "mnReagentPaste");

    // The pasted name is padded to 13 bytes like any sent name; no question is asked, since the
    // target is not reagent 1.
    QCOMPARE(f->store().Reagents[9], QByteArray("Ethanol 99%  "));
    QCOMPARE(instrument.model.reagentNameAt(9), QByteArray("Ethanol 99%  "));
    QVERIFY(f->dialogs().shown().isEmpty());
}

// Every data-driven test starts its transfer here. The fault rows expect the program transfers to
// use program 5 ("Decalcify!") and the name transfers to use reagent 3 ("Saline").
void TestTransfers::runOperation(MainWindowFixture &f, Operation operation)
{
    StartTransfer(f, operation);
}

void TestTransfers::faults_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<InstrumentFaults>("faults");
    // -1 leaves the port in place; any value from 0 up is passed to setVanishAfter, and the test
    // then expects the window to be left not connected.
    QTest::addColumn<int>("vanishAfter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // empty: the transfer succeeds

    const QString noAnswer = u"the Quenor did not answer correctly."_s;
    const QString lost = u"the connection to the Quenor was lost."_s;
    const QString programNotRead = u"Program05 could not be read: %1\r\n\r\n"
                                   "The program on this PC has not been changed."_s;
    const QString programNotSent = u"Program05 (\"Decalcify!\") could not be sent: %1\r\n\r\n"
                                   "The Quenor may now hold a partly sent program. Please send "
                                   "it again."_s;
    const QString readProgram = u"Read Program from Quenor"_s;

    InstrumentFaults silent;
    silent.silent = true;
    QTest::newRow("read program: silent from the start")
        << Operation::ReadProgram << silent << -1 << readProgram << programNotRead.arg(noAnswer);
    InstrumentFaults silentAfter40;
    // 40 is below the 138 requests of a program, so the fault strikes mid-transfer.
    silentAfter40.silentAfterTransactions = 40;
    QTest::newRow("read program: silent after 40") << Operation::ReadProgram << silentAfter40 << -1
                                                   << readProgram << programNotRead.arg(noAnswer);
    InstrumentFaults garbled;
    // 1000 is more than any transfer in these rows makes, so every reply is affected.
    garbled.garbledValueReplies = 1000;
    QTest::newRow("read program: garbled values")
        << Operation::ReadProgram << garbled << -1 << readProgram << programNotRead.arg(noAnswer);
    InstrumentFaults wrongAddress;
    wrongAddress.wrongAddressReplies = 1000;
    QTest::newRow("read program: wrong address") << Operation::ReadProgram << wrongAddress << -1
                                                 << readProgram << programNotRead.arg(noAnswer);
    QTest::newRow("read program: port gone after 30")
        << Operation::ReadProgram << InstrumentFaults() << 30 << readProgram
        << programNotRead.arg(lost);
    QTest::newRow("send program: silent after 40")
        << Operation::SendProgram << silentAfter40 << -1 << u"Send Program to Quenor"_s
        << programNotSent.arg(noAnswer);
    QTest::newRow("send program: port gone after 30")
        << Operation::SendProgram << InstrumentFaults() << 30 << u"Send Program to Quenor"_s
        << programNotSent.arg(lost);
    InstrumentFaults lateAnswer;
    lateAnswer.answerFromArrival = 4;
    // This is the only row with no message, so the read is expected to succeed despite the late
    // answer.
    QTest::newRow("read reagent: answer after the third resend")
        << Operation::ReadReagent << lateAnswer << -1 << QString() << QString();
    QTest::newRow("read reagent: garbled values")
        << Operation::ReadReagent << garbled << -1 << u"Read Reagent from Quenor"_s
        << u"Reagent 003 could not be read: %1\r\n\r\nThe name on this PC has not been changed."_s
               .arg(noAnswer);
    InstrumentFaults silentAfter100;
    silentAfter100.silentAfterTransactions = 100;
    // 100 transactions cover 7 full names (7 * 13 = 91) plus 9 bytes of reagent 8, hence "stopped
    // at reagent 008".
    QTest::newRow("read all: silent after 100, in reagent 8")
        << Operation::ReadAll << silentAfter100 << -1 << u"Read ALL Reagents from Quenor"_s
        << u"Reading all reagents stopped at reagent 008: %1\r\n\r\n"
           "The names read before it have been kept."_s.arg(noAnswer);
    // The port disappears after 5 of the name's 13 bytes.
    QTest::newRow("send reagent: port gone after 5")
        << Operation::SendReagent << InstrumentFaults() << 5 << u"Send Reagent to Quenor"_s
        << u"Reagent 003 (\"Saline\") could not be sent: %1\r\n\r\n"
           "The Quenor may now hold a partly sent name. Please send it again."_s.arg(lost);
}

void TestTransfers::faults()
{
    QFETCH(Operation, operation);
    QFETCH(InstrumentFaults, faults);
    QFETCH(int, vanishAfter);
    QFETCH(QString, title);
    QFETCH(QString, text);

    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument, SilentPeriod);
    // The faults are set only after ConnectedWindow, so the connection itself is made without
    // them.
    instrument.model.faults = faults;
    instrument.pty.setVanishAfter(vanishAfter);
    // SampleStore() stands for the window's store before the transfer, which the kept data is
    // compared with.
    const ProgramStore before = SampleStore();
    const QByteArray file = StoreFileBytes(*f);

    runOperation(*f, operation);

    const QList<ScriptedDialogs::Shown> shown = f->dialogs().shown();
    const QString caption = f->window().windowTitle();
    // An empty text marks the success row: reagent 3 now holds the instrument's name, the window
    // stays connected and no dialog is shown.
    if (text.isEmpty()) {
        QCOMPARE(f->store().Reagents[3], InstrumentReagent(3));
        QCOMPARE(caption, u"Quenor - connected on COM1"_s);
        QVERIFY(shown.isEmpty());
        return;
    }
    // The error message is taken as the last dialog, because SendProgram first shows its
    // confirmation.
    const ScriptedDialogs::Shown message = shown.constLast();
    QCOMPARE(message.title, title);
    QCOMPARE(message.text, text);
    QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(message.buttons, Dialogs::Buttons::Ok);

    switch (operation) {
    case Operation::ReadProgram:
        QCOMPARE(f->store().Programs, before.Programs);
        QCOMPARE(StoreFileBytes(*f), file);
        break;
    case Operation::SendProgram:
        // Not saved as sent; the edit stays in memory and still counts as unsent.
        QCOMPARE(StoreFileBytes(*f), file);
        QCOMPARE(f->store().Programs[5].Name, QByteArray("Decalcify!   "));
        // The unsent edit still makes program 5 count as changed, so exit would ask about it.
        QCOMPARE(ChangedPrograms(f->store()), QList<int>{5});
        break;
    case Operation::ReadReagent:
        QCOMPARE(f->store().Reagents, before.Reagents);
        QCOMPARE(StoreFileBytes(*f), file);
        QCOMPARE(caption, u"ERROR!"_s);
        break;
    case Operation::ReadAll: {
        const ProgramStore saved = ReloadedStore(*f);
        for (int n = 1; n <= ReagentCount; ++n) {
            // Names 1 to 7 were fully read before the silence; they are kept and saved, while the
            // rest keep the sample values.
            const QByteArray expected = n < 8 ? InstrumentReagent(n) : before.Reagents[n];
            QCOMPARE(f->store().Reagents[n], expected);
            QCOMPARE(saved.Reagents[n], expected);
        }
        QCOMPARE(caption, u"ERROR!"_s);
        QCOMPARE(f->find<QPushButton>("cmdReadAllReagents")->text(), u"Read ALL from Quenor"_s);
        break;
    }
    case Operation::SendReagent:
        QCOMPARE(StoreFileBytes(*f), file);
        QCOMPARE(f->store().Reagents[3], QByteArray("Saline       "));
        QVERIFY(f->find<QWidget>("centralWidget")->isEnabled());
        break;
    }
    // A port gone under the transfer leaves the window not connected, with nothing
    // that would write into the closed port; otherwise it stays connected.
    const bool lost = vanishAfter >= 0;
    // The connection state also shows in the caption: "not connected" after a lost port.
    if (lost)
        QCOMPARE(caption, u"Quenor - not connected."_s);
    for (const char *name :
         {"cmdReadProgram", "cmdSendProgram", "cmdReadReagents", "cmdReadAllReagents", "cmdSend"})
        QVERIFY2(f->find<QWidget>(name)->isEnabled() == !lost, name);
    for (const char *name : {"mnReagentDelete", "mnReadAll", "mnSendAll"})
        QVERIFY2(f->find<QAction>(name)->isEnabled() == !lost, name);
}

void TestTransfers::duringTransfer_windowLocked_data()
{
    QTest::addColumn<Operation>("operation");
    // Disabled while the bytes go out ("menuBar": the window's menu bar).
    QTest::addColumn<QStringList>("locked");

    const QStringList editing{u"txtReadProgram"_s, u"VScroll2"_s,        u"cmdSendProgram"_s,
                              u"cmdOK"_s,          u"cmdReadProgram"_s,  u"cmdCopy"_s,
                              u"cmdDelete"_s,      u"lsVials"_s,         u"txtProgramName"_s,
                              u"cbType"_s,         u"cmdReadReagents"_s, u"cmdSend"_s,
                              u"mnFile"_s,         u"mnHelp"_s};
    QTest::newRow("read program") << Operation::ReadProgram
                                  << editing + QStringList{u"cmdReadAllReagents"_s};
    QTest::newRow("send program") << Operation::SendProgram
                                  << editing + QStringList{u"cmdReadAllReagents"_s};
    QTest::newRow("read reagent") << Operation::ReadReagent
                                  << editing + QStringList{u"cmdReadAllReagents"_s};
    // Its "Stop" stays clickable.
    QTest::newRow("read all reagents") << Operation::ReadAll << editing;
    QTest::newRow("send reagent") << Operation::SendReagent
                                  << QStringList{
                                         u"menuBar"_s, u"txtReagent"_s,         u"lsReagents"_s,
                                         u"cmdSend"_s, u"cmdReadAllReagents"_s, u"txtReadProgram"_s,
                                         u"SSTab1"_s};
}

void TestTransfers::duringTransfer_windowLocked()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, locked);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // A QMenu is itself a QWidget, so menus are looked up first and judged by their menu action.
    // The name "menuBar" is mapped to the window's menu bar.
    const auto enabled = [&f](const QString &name) {
        if (name == u"menuBar")
            return f->window().menuBar()->isEnabled();
        if (auto *menu = f->window().findChild<QMenu *>(name))
            return menu->menuAction()->isEnabled();
        return f->window().findChild<QWidget *>(name)->isEnabled();
    };
    QStringList enabledDuring;
    bool seen = false;
    // Only the first request is used, so the snapshot shows the lock state once the bytes have
    // started to go out.
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, &f->window(), [&] {
        if (seen)
            return;
        seen = true;
        for (const QString &name : locked) {
            if (enabled(name))
                enabledDuring.append(name);
        }
    });

    runOperation(*f, operation);

    QVERIFY(seen);
    // No listed control was enabled during the transfer, and the loop below requires every one to
    // be enabled again afterwards.
    QCOMPARE(enabledDuring, QStringList());
    for (const QString &name : locked)
        QVERIFY2(enabled(name), qPrintable(name));
}

void TestTransfers::readOnlyFolder_saveFailure_keepsTheDataInMemory_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("title");
    QTest::newRow("read program") << Operation::ReadProgram << u"Read Program from Quenor"_s;
    QTest::newRow("send program") << Operation::SendProgram << u"Send Program to Quenor"_s;
    QTest::newRow("read all reagents") << Operation::ReadAll << u"Read ALL Reagents from Quenor"_s;
    QTest::newRow("send reagent") << Operation::SendReagent << u"Send Reagent to Quenor"_s;
}

void TestTransfers::readOnlyFolder_saveFailure_keepsTheDataInMemory()
{
    QFETCH(Operation, operation);
    QFETCH(QString, title);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    const QByteArray file = StoreFileBytes(*f);
    // ReadOnlyFolder makes the window's folder read-only while it is in scope. Where the user can
    // still write there, the test is skipped instead.
    ReadOnlyFolder readOnly(f->folder());
    if (!readOnly.isReadOnly())
        QSKIP("this file system lets this user write into any folder");

    runOperation(*f, operation);

    // The transfer's message, then, once, that the history beside Quenor.ini
    // could not be written either.
    QCOMPARE(f->dialogs().shown().size(), operation == Operation::SendProgram ? 3 : 2);
    QVERIFY(IsHistoryNotWritten(f->dialogs().last(), f->folder()));
    // The transfer's own message is the one just before the history message.
    const ScriptedDialogs::Shown message = f->dialogs().shown().at(f->dialogs().shown().size() - 2);
    QCOMPARE(message.title, title);
    QVERIFY2(message.text.startsWith(NotSavedBeginning(f->folder())), qPrintable(message.text));
    QVERIFY2(message.text.endsWith(u"."_s), qPrintable(message.text));
    QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(message.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(StoreFileBytes(*f), file);
    switch (operation) {
    case Operation::ReadProgram:
        // After a failed save, the read program is still in memory even though the file is
        // unchanged.
        QCOMPARE(f->store().Programs[5].Name, InstrumentEm().Name);
        QCOMPARE(f->store().Programs[5].Vials, InstrumentEm().Vials);
        break;
    case Operation::SendProgram:
        QCOMPARE(f->store().Programs[5].Name, QByteArray("Decalcify!   "));
        break;
    case Operation::ReadAll:
        QCOMPARE(f->store().Reagents[200], InstrumentReagent(200));
        break;
    case Operation::SendReagent:
        QCOMPARE(f->store().Reagents[3], QByteArray("Saline       "));
        break;
    case Operation::ReadReagent:
        break;
    }
    // Read from or sent to the instrument, it is there: nothing to lose at exit.
    QCOMPARE(ChangedPrograms(f->store()), QList<int>());
}

void TestTransfers::exit_changedProgram_asksFirst()
{
    MainWindowFixture f;
    // The spy counts FrmMain::ended, which is expected only once the window really closes.
    QSignalSpy ended(&f.window(), &FrmMain::ended);
    f.showProgram(12);
    f.type("txtProgramName", u"New"_s);
    f.showProgram(5);
    // Two programs are edited, 12 first and then 5.
    f.type("txtProgramName", u"x"_s);

    f.dialogs().answer(Dialogs::Answer::No);
    f.window().close();

    QCOMPARE(f.dialogs().shown().size(), 1);
    const ScriptedDialogs::Shown question = f.dialogs().last();
    QCOMPARE(question.title, u"Exit"_s);
    // The question lists the changed programs in ascending order, whatever order they were edited
    // in.
    QCOMPARE(question.text, u"The changes to Program05, Program12 have not been sent to the "
                            "Quenor.\r\n\r\nExit and lose them?"_s);
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    // Answering No keeps the window open and emits no ended.
    QVERIFY(f.window().isVisible());
    QCOMPARE(ended.size(), 0);

    f.dialogs().answer(Dialogs::Answer::Yes);
    f.window().close();
    // The second close asks again, and Yes ends the window.
    QCOMPARE(f.dialogs().shown().size(), 2);
    QVERIFY(!f.window().isVisible());
    QCOMPARE(ended.size(), 1);
}

void TestTransfers::exit_afterSendOrRead_asksNothing()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    QSignalSpy ended(&f->window(), &FrmMain::ended);
    f->showProgram(1);
    // Editing program 1 and then sending it leaves nothing unsent.
    f->type("txtProgramName", u" A"_s);
    f->dialogs().answer(Dialogs::Answer::Yes);
    f->click("cmdSendProgram");
    f->showProgram(7);
    f->type("txtProgramName", u" B"_s);
    // Reading program 7 overwrites the " B" edit with the instrument's copy, so that edit is no
    // longer unsent either.
    f->click("cmdReadProgram");
    // Clears the send confirmation, so only dialogs shown at exit are counted.
    f->dialogs().clear();

    f->window().close();

    QVERIFY(f->dialogs().shown().isEmpty());
    QCOMPARE(ended.size(), 1);
}

void TestTransfers::exit_importAndFailedNameSend_asksFirst()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument, SilentPeriod);
    const QByteArray sampleName3 = SampleStore().Reagents[3];
    QSignalSpy ended(&f->window(), &FrmMain::ended);
    const QString file = f->folder() + u"/program2.txt"_s;
    // Writes program 2 to program2.txt in the window's folder for the import below.
    QVERIFY(!WriteProgramFile(f->store(), 2, file));
    f->showProgram(20);
    // The file name and the Yes answer are scripted before mnImport is triggered, which imports
    // into the shown program 20.
    f->dialogs().answerText(file);
    f->dialogs().answer(Dialogs::Answer::Yes);
    f->find<QAction>("mnImport")->trigger();
    // Name 3's send stops in its sixth byte.
    instrument.model.faults.silentAfterTransactions = 5;
    // The failed send is expected to show its message under this title.
    runOperation(*f, Operation::SendReagent);
    QCOMPARE(f->dialogs().last().title, u"Send Reagent to Quenor"_s);

    // Name 4 goes through; the names are saved, without the one never sent.
    instrument.model.faults.silentAfterTransactions = -1;
    f->pickLine("lsReagents", 3);
    f->erase("txtReagent");
    f->type("txtReagent", u"Water"_s);
    f->click("cmdSend");
    QCOMPARE(instrument.model.reagentNameAt(4), QByteArray("Water        "));
    const ProgramStore saved = ReloadedStore(*f);
    QCOMPARE(saved.Reagents[4], QByteArray("Water        "));
    // The saved file keeps the sample name for reagent 3, because that name was never sent.
    QCOMPARE(saved.Reagents[3], sampleName3);
    // On this PC the name stays as typed, shown and unsent.
    QCOMPARE(f->store().Reagents[3], QByteArray("Saline       "));
    QCOMPARE(f->lines("lsReagents").at(2), u"Reagent 003: \"Saline       \""_s);
    f->dialogs().clear();

    f->dialogs().answer(Dialogs::Answer::No);
    f->window().close();

    // Only the exit question is shown, and it lists both the imported program and the unsent name.
    QCOMPARE(f->dialogs().shown().size(), 1);
    const ScriptedDialogs::Shown question = f->dialogs().last();
    QCOMPARE(question.title, u"Exit"_s);
    QCOMPARE(question.text, u"The changes to Program20, Reagent 003 have not been sent to the "
                            "Quenor.\r\n\r\nExit and lose them?"_s);
    QCOMPARE(ended.size(), 0);
}

void TestTransfers::exit_duringReadAll_endsAfterTheCurrentName()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    QSignalSpy ended(&f->window(), &FrmMain::ended);
    f->clickTab(1);
    bool closed = false;
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, &f->window(),
                     [&](const QByteArray &line) {
                         // 4096 + 2 * 13 + 5 is the sixth byte of reagent 3, so the close is
                         // requested while that name is being read.
                         if (line == ReadRequest(4096 + 2 * 13 + 5) && !closed) {
                             closed = true;
                             f->window().close();
                             // At that point the window has not ended yet; ended comes only after
                             // the current name is finished.
                             QCOMPARE(ended.size(), 0);
                         }
                     });

    f->click("cmdReadAllReagents");

    QVERIFY(closed);
    QCOMPARE(ended.size(), 1);
    // 3 * 13 requests: reagent 3 is completed, and nothing of reagent 4 is read.
    QCOMPARE(instrument.model.requests().size(), 3 * 13);
    const ProgramStore saved = ReloadedStore(*f);
    QCOMPARE(saved.Reagents[3], InstrumentReagent(3));
    // Reagent 3 is saved with the instrument's name, while reagent 4 keeps its sample value.
    QCOMPARE(saved.Reagents[4], SampleStore().Reagents[4]);
}

void TestTransfers::lockedFileMenu_shortcutDoesNothing()
{
    MainWindowFixture f;
    auto *print = f.find<QAction>("mnPrint");
    // Only whether the shortcut reaches the item counts here, not the print dialog.
    QObject::disconnect(print, &QAction::triggered, nullptr, nullptr);
    QSignalSpy triggered(print, &QAction::triggered);

    // With editing disabled, Ctrl+P must not reach the Print item.
    f.window().EnableEditing(false);
    QTest::keyClick(&f.window(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(triggered.size(), 0);

    f.window().EnableEditing(true);
    QTest::keyClick(&f.window(), Qt::Key_P, Qt::ControlModifier);
    // With editing enabled again, the same shortcut triggers the item exactly once.
    QCOMPARE(triggered.size(), 1);
}

QTEST_MAIN(TestTransfers)
#include "tst_transfers.moc"
