/*
 * Runs the File menu's Read All, Send All and Send Changed on a window connected over a pty to an
 * emulated instrument. Each test then checks what reached the instrument's memory, the window's
 * store, the store file on disk and the dialogs shown. SeededInstrument fills the emulator from
 * InstrumentStore, so its names and programs differ from the window's sample data. The emulator
 * records every request, and the counts work out to 13 per reagent name and 138 per whole program,
 * with 78 for reading an LM program. Handlers on requestReceived act in the middle of a transfer,
 * while the progress window is up, and dialog answers are queued before each action is triggered.
 */
#include "ConnectedWindow.h"
#include "ReadOnlyFolder.h"
#include "emulator/InstrumentModel.h"
#include "emulator/PtyInstrument.h"
#include "files/ProgramFile.h"
#include "store/StoreFile.h"
#include "ui/AppSettings.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Programs 3, 10 (LM) and 40 are named on the instrument; every other is the
// unnamed program.
ProgramStore InstrumentStore()
{
    // Every reagent gets a name and every program starts empty, so only the three named programs
    // carry steps.
    ProgramStore store;
    for (int n = 1; n <= ReagentCount; ++n)
        store.Reagents[n] = FitName("On instr " + QByteArray::number(n), false);
    for (ProgramRecord &program : store.Programs)
        program = ProgramRecord::empty();
    for (const int p : {3, 10, 40}) {
        ProgramRecord &program = store.Programs[p];
        program.Name = FitName("Instr prog " + QByteArray::number(p), false);
        // Program 10 is type 0 with twelve vials; the others get 24.
        program.Type = p == 10 ? 0 : 1;
        for (int v = 1; v <= (p == 10 ? 12 : 24); ++v)
            program.Vials[v] = Step(v + p, v % 6, v % 2, v % 5, v + 3, v % 4 ? 0 : 45);
        // Duration is recomputed so it matches the vials, as a read from the instrument would
        // give.
        RecomputeDuration(program);
    }
    return store;
}

struct SeededInstrument : Instrument
{
    // Seeding in the constructor means the instrument holds these programs before any window
    // connects.
    SeededInstrument() { model.seedFromStore(InstrumentStore()); }
};

// Programs with a blank name that hold steps all the same: a name cleared in
// the editor and sent, an import of a file without a name.
ProgramRecord BlankNamed(int type, const QByteArray &name)
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = name;
    program.Type = type;
    // Type 0 gets twelve vials, any other type 24, as in InstrumentStore, but with different step
    // values.
    for (int v = 1; v <= (type == 0 ? 12 : 24); ++v)
        program.Vials[v] = Step(v + 20, v % 6, v % 2, v % 3, v + 7, v % 5 ? 0 : 50);
    RecomputeDuration(program);
    return program;
}

// The lines of section (its "[name]" line included) in an INI file's text.
QByteArray IniSection(const QByteArray &file, const QByteArray &section)
{
    // Searching for the header plus CRLF matches whole header lines only, so "[Program1]" would
    // not match the start of "[Program10]".
    const qsizetype start = file.indexOf(section + "\r\n");
    if (start < 0)
        return {};
    // end is the CRLF before the next header; end + 2 keeps this section's last line break.
    const qsizetype end = file.indexOf("\r\n[", start);
    // Without a later header, length -1 takes the rest of the file.
    return file.mid(start, end < 0 ? -1 : end + 2 - start);
}

QDialog *ProgressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Only a visible dialog counts, so a null result after a transfer shows the window closed.
        if (w->objectName() == u"frmTransferAll"_s && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

} // namespace

// Reading and sending the whole instrument from the File menu, against an
// emulated instrument on a pty.
class TestWholeInstrument : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readAll_copiesTheInstrument();
    void readAll_storesWhatSingleReadsStore();
    void readAll_unsentChanges_asksFirst_data();
    void readAll_unsentChanges_asksFirst();
    void sendAll_writesEveryByte();
    void sendAll_no_sendsNothing();
    void sendChanged_sendsOnlyWhatIsUnsent();
    void sendChanged_nothingUnsent_saysSo();
    void cancel_stopsAfterTheCurrentProgram();
    void silentAfter_data();
    void silentAfter();
    void readOnlyFolder_stopsAndSaysWhere_data();
    void readOnlyFolder_stopsAndSaysWhere();
};

void TestWholeInstrument::init()
{
    AppSettings::Open().clear();
}

void TestWholeInstrument::readAll_copiesTheInstrument()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    QString itemSeen;
    bool lockedMeanwhile = false;
    // With the window as context, the lambda runs during the transfer, when the request arrives.
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, &f->window(),
                     [&](const QByteArray &line) {
                         // Only the request for program 40's first address matters, the moment
                         // when the progress label shows that program.
                         if (line != ReadRequest(InstrumentModel::programAddress(40)))
                             return;
                         QDialog *progress = ProgressWindow();
                         QVERIFY(progress);
                         itemSeen = progress->findChild<QLabel *>(u"lblItem"_s)->text();
                         // Both the single-program read button and the whole File menu must be
                         // disabled while a transfer runs.
                         lockedMeanwhile = !f->find<QWidget>("cmdReadProgram")->isEnabled() &&
                                           !f->find<QMenu>("mnFile")->menuAction()->isEnabled();
                     });

    f->find<QAction>("mnReadAll")->trigger();

    QCOMPARE(itemSeen, u"Program 40"_s);
    QVERIFY(lockedMeanwhile);
    QVERIFY(!ProgressWindow());
    // Names, then every program whole: 138 bytes, 78 for the LM one.
    QCOMPARE(instrument.model.requests().size(), 2600 + 98 * 138 + 78);
    const ProgramStore expected = InstrumentStore();
    const ProgramStore saved = ReloadedStore(*f);
    // Both the window's store and the reloaded store file must match the instrument.
    for (int n = 1; n <= ReagentCount; ++n) {
        QCOMPARE(f->store().Reagents[n], expected.Reagents[n]);
        QCOMPARE(saved.Reagents[n], expected.Reagents[n]);
    }
    for (int p = 1; p <= ProgramCount; ++p) {
        QCOMPARE(saved.Programs[p], expected.Programs[p]);
        // In memory only the vials are compared; the saved records are compared whole.
        QCOMPARE(f->store().Programs[p].Vials, expected.Programs[p].Vials);
    }
    // After a full read, nothing counts as changed.
    QCOMPARE(ChangedPrograms(f->store()), QList<int>());
    const ScriptedDialogs::Shown report = f->dialogs().last();
    QCOMPARE(report.title, u"Read All from Quenor"_s);
    QCOMPARE(report.text, u"All 200 reagent names and all 99 programs have been read."_s);
    QCOMPARE(report.icon, Dialogs::Icon::Information);
    // Only the report is shown: with nothing unsent there is no question before reading.
    QCOMPARE(f->dialogs().shown().size(), 1);
    // The window shows what was read.
    QCOMPARE(f->lines("lsReagents").at(1), u"Reagent 002: \"On instr 2   \""_s);
    // Program 1 is shown after the read and is unnamed on the instrument, so the name box is
    // empty.
    QCOMPARE(f->text("txtProgramName"), QString()); // program 1, unnamed on the instrument
    QVERIFY(f->find<QWidget>("cmdReadProgram")->isEnabled());
}

void TestWholeInstrument::readAll_storesWhatSingleReadsStore()
{
    SeededInstrument instrument;
    // Program 7 gets a name of 13 spaces and program 8 one of NULs and spaces; both still hold
    // steps.
    instrument.model.setProgram(7, BlankNamed(1, QByteArray(13, ' ')));
    instrument.model.setProgram(8, BlankNamed(0, QByteArray("\0\0 \0         ", 13)));
    const int programs = InstrumentModel::programAddress(1);
    // The programs lie 150 bytes apart, so the image covers all 99 from program 1's address.
    const int programBytes = 99 * 150;
    const QByteArray onInstrument = instrument.model.bytesAt(programs, programBytes);

    // What "Read from Quenor" makes of each program, in a window of its own.
    ProgramStore single;
    QByteArray singleFile;
    {
        auto f = ConnectedWindow(instrument);
        // Single reads cover two named programs (3, and 10 of type 0) and the two blank-named
        // ones.
        for (const int p : {3, 7, 8, 10}) {
            f->showProgram(p);
            f->click("cmdReadProgram");
        }
        single = f->store();
        singleFile = StoreFileBytes(*f);
    }

    auto f = ConnectedWindow(instrument);
    f->find<QAction>("mnReadAll")->trigger();
    QCOMPARE(f->dialogs().last().text,
             u"All 200 reagent names and all 99 programs have been read."_s);

    for (const int p : {3, 7, 8, 10}) {
        QCOMPARE(f->store().Programs[p].Name, single.Programs[p].Name);
        QCOMPARE(f->store().Programs[p].Type, single.Programs[p].Type);
        QCOMPARE(f->store().Programs[p].Vials, single.Programs[p].Vials);
        QCOMPARE(f->store().SettledPrograms[p], single.SettledPrograms[p]);
        const QByteArray section = "[" + ProgramSectionName(p) + "]";
        // Each program's section in the store file must match byte for byte what a single read
        // wrote.
        QCOMPARE(IniSection(StoreFileBytes(*f), section), IniSection(singleFile, section));
    }
    // Program 7's vial 24 has 24 + 7 = 31 minutes, so a blank-named program is saved with its
    // steps.
    QVERIFY(IniSection(singleFile, "[Program07]").contains("V24Min=31\r\n"));
    QCOMPARE(ChangedPrograms(f->store()), QList<int>());

    // Sent back whole, the instrument holds what it held.
    f->dialogs().answer(Dialogs::Answer::Yes);
    f->find<QAction>("mnSendAll")->trigger();
    QCOMPARE(f->dialogs().last().text,
             u"All 200 reagent names and all 99 programs have been sent."_s);
    for (int p = 1; p <= ProgramCount; ++p) {
        const int at = InstrumentModel::programAddress(p) - programs;
        // The twelve unused bytes of a program are neither read nor written.
        QCOMPARE(instrument.model.bytesAt(programs + at, 137), onInstrument.mid(at, 137));
        QCOMPARE(instrument.model.byteAt(programs + at + 149), quint8(onInstrument.at(at + 149)));
    }
}

void TestWholeInstrument::readAll_unsentChanges_asksFirst_data()
{
    // change picks which unsent change the switch makes before Read All.
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("changes");

    QTest::newRow("an edited program") << 0 << u"Program02"_s;
    QTest::newRow("an imported program") << 1 << u"Program04"_s;
    // Reagent 7 is changed straight in the store and never sent, so it is listed alongside the
    // edited program.
    QTest::newRow("a name whose send failed") << 2 << u"Program02, Reagent 007"_s;
}

void TestWholeInstrument::readAll_unsentChanges_asksFirst()
{
    QFETCH(int, change);
    QFETCH(QString, changes);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    switch (change) {
    case 0:
        f->showProgram(2);
        f->type("txtProgramName", u"!"_s);
        break;
    case 1: {
        // Program 2 is written to a file and imported into program 4, with the file name and a Yes
        // queued before the import runs.
        const QString file = f->folder() + u"/program2.txt"_s;
        QVERIFY(!WriteProgramFile(f->store(), 2, file));
        f->showProgram(4);
        f->dialogs().answerText(file);
        f->dialogs().answer(Dialogs::Answer::Yes);
        f->find<QAction>("mnImport")->trigger();
        break;
    }
    case 2:
        f->showProgram(2);
        f->type("txtProgramName", u"!"_s);
        f->store().Reagents[7] = FitName("Not sent", false);
        break;
    }
    const ProgramStore before = f->store();
    // Earlier dialogs are forgotten so that only Read All's question is counted.
    f->dialogs().clear();

    // No to the question must stop the read before any request.
    f->dialogs().answer(Dialogs::Answer::No);
    f->find<QAction>("mnReadAll")->trigger();

    QCOMPARE(f->dialogs().shown().size(), 1);
    const ScriptedDialogs::Shown question = f->dialogs().last();
    QCOMPARE(question.title, u"Read All from Quenor"_s);
    QCOMPARE(question.text, u"All programs and reagent names on this PC will be replaced by those "
                            "stored on the Quenor. The changes to "_s +
                                changes + u" have not been sent and will be lost. Are you sure?"_s);
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    QVERIFY(instrument.model.requests().isEmpty());
    QCOMPARE(f->store().Programs, before.Programs);
    QCOMPARE(f->store().Reagents, before.Reagents);
}

void TestWholeInstrument::sendAll_writesEveryByte()
{
    SeededInstrument instrument;
    // Leftovers of an earlier use in an LM program's steps 13 to 24 and in the
    // twelve unused bytes of a program.
    const int lm = InstrumentModel::programAddress(2);
    // The first leftover lies in step 20 (offset 17 + 5 × 19), beyond the LM program's twelve
    // steps; the second lies in bytes 137 to 148.
    instrument.model.setByteAt(lm + 17 + 5 * 19, 0x55);
    instrument.model.setByteAt(lm + 140, 0x77);
    auto f = ConnectedWindow(instrument);
    f->showProgram(5);
    // Program 5's name is edited so that the sent name can be checked below.
    f->type("txtProgramName", u"!"_s);
    const ProgramStore local = f->store();

    f->dialogs().answer(Dialogs::Answer::Yes);
    f->find<QAction>("mnSendAll")->trigger();

    // The first dialog shown is the question, answered by the queued Yes.
    const ScriptedDialogs::Shown question = f->dialogs().shown().value(0);
    QCOMPARE(question.title, u"Send All to Quenor"_s);
    QCOMPARE(question.text, u"All programs and reagent names, which are stored on the Quenor, "
                            "will be overwritten. Are you sure?"_s);
    // Unlike Read All's question, this one has no icon.
    QCOMPARE(question.icon, Dialogs::Icon::None);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    // On sending, the LM program is written whole, 138 like the rest, not the 78 a read takes.
    QCOMPARE(instrument.model.requests().size(), 2600 + 99 * 138);
    for (int n = 1; n <= ReagentCount; ++n)
        QCOMPARE(instrument.model.reagentNameAt(n), local.Reagents[n]);
    const ProgramStore saved = ReloadedStore(*f);
    for (int p = 1; p <= ProgramCount; ++p) {
        QCOMPARE(instrument.model.programAt(p), local.Programs[p]);
        QCOMPARE(saved.Programs[p], local.Programs[p]);
    }
    // The typed "!" is appended to the name and padded to 13 characters.
    QCOMPARE(saved.Programs[5].Name, QByteArray("Decalcify!   "));
    QCOMPARE(ChangedPrograms(f->store()), QList<int>());
    // Byte by byte where the decoded records cannot tell: the total time most
    // significant byte first, the LM program's unused steps as the empty step,
    // the unused bytes untouched.
    const int em = InstrumentModel::programAddress(1);
    // Duration is written as 4 bytes at offset 13: its hex form padded to 8 digits and decoded
    // gives the expected big-endian bytes.
    QCOMPARE(instrument.model.bytesAt(em + 13, 4),
             QByteArray::fromHex(
                 QByteArray::number(local.Programs[1].Duration, 16).rightJustified(8, '0')));
    // Steps 13 to 24 begin at offset 17 + 5 × 12 and span 60 bytes, 12 steps of 5, each
    // overwritten with the same empty step.
    QCOMPARE(instrument.model.bytesAt(lm + 17 + 5 * 12, 60),
             QByteArray::fromHex("0100000000").repeated(12));
    // Byte 140 keeps its leftover 0x77, so the unused bytes are not written.
    QCOMPARE(quint8(instrument.model.byteAt(lm + 140)), 0x77);
    QCOMPARE(quint8(instrument.model.byteAt(lm + 149)), 0);
    QCOMPARE(f->dialogs().last().text,
             u"All 200 reagent names and all 99 programs have been sent."_s);
}

void TestWholeInstrument::sendAll_no_sendsNothing()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // The whole memory is copied so that any write at all would show.
    const QByteArray memory = instrument.model.bytesAt(0, InstrumentModel::MemorySize);

    f->dialogs().answer(Dialogs::Answer::No);
    f->find<QAction>("mnSendAll")->trigger();

    // Only the question is shown; after No there is no report.
    QCOMPARE(f->dialogs().shown().size(), 1);
    QVERIFY(instrument.model.requests().isEmpty());
    QCOMPARE(instrument.model.bytesAt(0, InstrumentModel::MemorySize), memory);
}

void TestWholeInstrument::sendChanged_sendsOnlyWhatIsUnsent()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    f->showProgram(2);
    f->type("txtProgramName", u"!"_s);
    f->store().Reagents[7] = FitName("Not sent yet", false); // a name whose send failed
    // Marking program 40 as partly sent makes Send Changed send it, although it was not edited.
    f->store().PartlySentPrograms[40] = true;
    const ProgramStore local = f->store();

    f->dialogs().answer(Dialogs::Answer::Yes);
    f->find<QAction>("mnSendChanged")->trigger();

    const ScriptedDialogs::Shown question = f->dialogs().shown().value(0);
    QCOMPARE(question.title, u"Send Changed to Quenor"_s);
    // The question lists programs before reagent names.
    QCOMPARE(question.text, u"Program02, Program40, Reagent 007, which are stored on the Quenor, "
                            "will be overwritten by the changes on this PC. Are you sure?"_s);
    QCOMPARE(question.icon, Dialogs::Icon::None);
    // 13 requests for one reagent name plus 138 each for programs 2 and 40.
    QCOMPARE(instrument.model.requests().size(), 13 + 2 * 138);
    QCOMPARE(instrument.model.reagentNameAt(7), QByteArray("Not sent yet "));
    QCOMPARE(instrument.model.programAt(2), local.Programs[2]);
    QCOMPARE(instrument.model.programAt(40), local.Programs[40]);
    // An unchanged program is not sent, so program 3 still holds the seeded record.
    QCOMPARE(instrument.model.programAt(3), InstrumentStore().Programs[3]);
    const ProgramStore saved = ReloadedStore(*f);
    QCOMPARE(saved.Reagents[7], QByteArray("Not sent yet "));
    QCOMPARE(saved.Programs[2], local.Programs[2]);
    QCOMPARE(UnsentPrograms(f->store()), QList<int>());
    QCOMPARE(UnsentReagents(f->store()), QList<int>());
    const ScriptedDialogs::Shown report = f->dialogs().last();
    // The report lists the reagent name first, then the programs.
    QCOMPARE(report.text, u"Reagent 007, Program02, Program40 have been sent."_s);
    QCOMPARE(report.icon, Dialogs::Icon::Information);
}

void TestWholeInstrument::sendChanged_nothingUnsent_saysSo()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);

    f->find<QAction>("mnSendChanged")->trigger();

    QCOMPARE(f->dialogs().shown().size(), 1);
    QCOMPARE(f->dialogs().last().title, u"Send Changed to Quenor"_s);
    QCOMPARE(f->dialogs().last().text, u"Every program and reagent name on this PC has reached "
                                       "the Quenor: there is nothing to send."_s);
    QCOMPARE(f->dialogs().last().icon, Dialogs::Icon::Information);
    QVERIFY(instrument.model.requests().isEmpty());
}

void TestWholeInstrument::cancel_stopsAfterTheCurrentProgram()
{
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    bool cancelled = false;
    QString stopping;
    QObject::connect(&instrument.pty, &PtyInstrument::requestReceived, &f->window(),
                     [&](const QByteArray &line) {
                         // The handler acts once, at the first read request for program 3.
                         if (cancelled || line != ReadRequest(InstrumentModel::programAddress(3)))
                             return;
                         cancelled = true;
                         QDialog *progress = ProgressWindow();
                         QVERIFY(progress);
                         auto *cancel = progress->findChild<QPushButton *>(u"cmdCancel"_s);
                         QTest::mouseClick(cancel, Qt::LeftButton);
                         // Cancel disables itself at once; the transfer goes on to the end of the
                         // current program.
                         QVERIFY(!cancel->isEnabled());
                         stopping = progress->findChild<QLabel *>(u"lblTimeLeft"_s)->text();
                     });

    f->find<QAction>("mnReadAll")->trigger();

    QVERIFY(cancelled);
    QCOMPARE(stopping, u"Stopping after Program 03..."_s);
    // Program 3 is read to its end, 3 × 138 after the names, and nothing of program 4 is
    // requested.
    QCOMPARE(instrument.model.requests().size(), 2600 + 3 * 138);
    const ProgramStore saved = ReloadedStore(*f);
    QCOMPARE(saved.Programs[3], InstrumentStore().Programs[3]);
    // Program 5 was never read, so it keeps the sample record both on disk and in memory.
    QCOMPARE(saved.Programs[5], SampleStore().Programs[5]);
    QCOMPARE(f->store().Programs[5], SampleStore().Programs[5]);
    const ScriptedDialogs::Shown report = f->dialogs().last();
    QCOMPARE(report.text, u"Cancelled before Program04. All 200 reagent names and programs 01 to "
                          "03 have been read."_s);
    QCOMPARE(report.icon, Dialogs::Icon::Information);
}

void TestWholeInstrument::silentAfter_data()
{
    QTest::addColumn<bool>("send");
    // transactions is how many requests the emulator answers before it falls silent.
    QTest::addColumn<int>("transactions");
    QTest::addColumn<QString>("report");

    // 1300 + 5 is 100 names of 13 requests plus 5 requests into name 101.
    QTest::newRow("read, in reagent 101")
        << false << 1300 + 5
        << u"Reading stopped at Reagent 101: the Quenor did not answer correctly.\r\n\r\n"
           "Reagent names 001 to 100 have been read. The rest on this PC has not been changed."_s;
    // Programs 1 and 2 are unnamed, read whole (138 each): it stops inside program 3.
    QTest::newRow("read, in program 3")
        << false << 2600 + 2 * 138 + 40
        << u"Reading stopped at Program03: the Quenor did not answer correctly.\r\n\r\n"
           "All 200 reagent names and programs 01 to 02 have been read. The rest on this PC has "
           "not been changed."_s;
    // After the names, program 1 takes 138 requests and the silence comes 70 requests into program
    // 2.
    QTest::newRow("send, in program 2")
        << true << 2600 + 138 + 70
        << u"Sending stopped at Program02: the Quenor did not answer correctly.\r\n\r\n"
           "All 200 reagent names and program 01 have been sent. The Quenor may now hold a "
           "partly sent program."_s;
}

void TestWholeInstrument::silentAfter()
{
    QFETCH(bool, send);
    QFETCH(int, transactions);
    QFETCH(QString, report);

    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument, SilentPeriod);
    // From here on the emulator stops answering after the given count.
    instrument.model.faults.silentAfterTransactions = transactions;
    f->showProgram(2);
    // The edit gives program 2 an unsent change, so Read All asks first and a failed send leaves
    // it changed.
    f->type("txtProgramName", u"!"_s);
    const ProgramStore before = f->store();
    // stored is the file's content before the transfer, to compare with what is saved after it.
    const ProgramStore stored = ReloadedStore(*f);
    // Yes to the send question, or to losing the change of program 2 by the read.
    f->dialogs().answer(Dialogs::Answer::Yes);

    f->find<QAction>(send ? "mnSendAll" : "mnReadAll")->trigger();

    const ScriptedDialogs::Shown message = f->dialogs().last();
    QCOMPARE(message.title, send ? u"Send All to Quenor"_s : u"Read All from Quenor"_s);
    QCOMPARE(message.text, report);
    QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
    const ProgramStore saved = ReloadedStore(*f);
    const ProgramStore instrumentStore = InstrumentStore();
    if (send) {
        // Program 1 went whole; program 2 went half and is not saved as sent.
        QCOMPARE(instrument.model.programAt(1), before.Programs[1]);
        QCOMPARE(saved.Programs[2], stored.Programs[2]);
        QCOMPARE(ChangedPrograms(f->store()), QList<int>{2});
        return;
    }
    // A count past 2600 means the silence fell among the programs, after every name was read.
    const bool inPrograms = transactions > 2600;
    for (int n = 1; n <= ReagentCount; ++n) {
        // Names are saved only up to 100 when the silence came in name 101; otherwise all of them
        // are saved.
        const bool read = inPrograms || n <= 100;
        QCOMPARE(saved.Reagents[n], read ? instrumentStore.Reagents[n] : stored.Reagents[n]);
    }
    for (int p = 1; p <= ProgramCount; ++p) {
        // Only programs 1 and 2 are read, and only when the silence came in program 3; the rest
        // keep their memory and file versions.
        const bool read = inPrograms && p <= 2;
        const ProgramRecord &expected = read ? instrumentStore.Programs[p] : before.Programs[p];
        QCOMPARE(f->store().Programs[p].Name, expected.Name);
        QCOMPARE(f->store().Programs[p].Vials, expected.Vials);
        QCOMPARE(saved.Programs[p], read ? instrumentStore.Programs[p] : stored.Programs[p]);
    }
}

void TestWholeInstrument::readOnlyFolder_stopsAndSaysWhere_data()
{
    QTest::addColumn<bool>("send");
    // 0: the file as the window loaded it; p: what the instrument holds, but for program p.
    QTest::addColumn<int>("allBut");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("report");
    // The names read differ from the file's: their save fails, no program is read.
    QTest::newRow("read") << false << 0 << 2600 << u"Read All from Quenor"_s
                          << u"Reading stopped after Reagent 200. All 200 reagent names have "
                             "been read.\r\n\r\nQuenor.ini has not been changed: the reagent "
                             "names are only in this PC's memory."_s;
    // The file holds all that the instrument does but program 4, so nothing
    // needs writing until then; its save is found failed once program 5 has come in.
    QTest::newRow("read, all but program 4 in the file")
        << false << 4 << 2600 + 5 * 138 << u"Read All from Quenor"_s
        << u"Reading stopped after Program05. All 200 reagent names and programs 01 to 05 have "
           "been read.\r\n\r\nQuenor.ini holds the reagent names and programs 01 to 03 as read; "
           "programs 04 to 05 are only in this PC's memory."_s;
    // The file already holds the names and programs 1 and 2 as sent, so nothing
    // needs writing until program 3, which has no section yet; its save is
    // found failed once program 4 has gone.
    QTest::newRow("send") << true << 0 << 2600 + 4 * 138 << u"Send All to Quenor"_s
                          << u"Sending stopped after Program04. All 200 reagent names and "
                             "programs 01 to 04 have been sent.\r\n\r\nQuenor.ini holds the "
                             "reagent names and programs 01 to 02 as sent; programs 03 to 04 are "
                             "on the Quenor, but Quenor.ini still holds them as before."_s;
}

void TestWholeInstrument::readOnlyFolder_stopsAndSaysWhere()
{
    QFETCH(bool, send);
    QFETCH(int, allBut);
    QFETCH(int, requests);
    QFETCH(QString, title);
    QFETCH(QString, report);
    SeededInstrument instrument;
    auto f = ConnectedWindow(instrument);
    // The file is first filled with the instrument's content, names and every program except
    // allBut, so a read or send only needs to write where the two differ.
    if (allBut > 0) {
        ProgramStore onInstrument = InstrumentStore();
        // AppPath points SaveStore at the fixture's folder; the trailing separator is added for
        // it.
        onInstrument.AppPath = WithTrailingSeparator(f->folder());
        onInstrument.SettledReagents = onInstrument.Reagents;
        QVERIFY(SaveStore(onInstrument, 0));
        for (int p = 1; p <= ProgramCount; ++p)
            QVERIFY(p == allBut || SaveStore(onInstrument, p));
    }
    const QByteArray file = StoreFileBytes(*f);
    // From here on the folder cannot be written.
    ReadOnlyFolder readOnly(f->folder());
    // Some users, such as an administrator, can still write into it, and then the test cannot show
    // a failed save.
    if (!readOnly.isReadOnly())
        QSKIP("this file system lets this user write into any folder");

    f->dialogs().answer(Dialogs::Answer::Yes);
    f->find<QAction>(send ? "mnSendAll" : "mnReadAll")->trigger();

    // The transfer stops once a save is found failed, after the number of requests each row gives.
    QCOMPARE(instrument.model.requests().size(), requests);
    // Nothing was written, so the file is unchanged byte for byte.
    QCOMPARE(StoreFileBytes(*f), file);
    // The report, then, once, that the history could not be written either.
    QVERIFY(IsHistoryNotWritten(f->dialogs().last(), *f));
    // The report is the dialog before the last, which is the history notice.
    const ScriptedDialogs::Shown message = f->dialogs().shown().at(f->dialogs().shown().size() - 2);
    QCOMPARE(message.title, title);
    QVERIFY2(message.text.startsWith(NotSavedBeginning(*f)), qPrintable(message.text));
    QVERIFY2(message.text.endsWith(u".\r\n\r\n"_s + report), qPrintable(message.text));
    QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
    // Send All shows its question first, making three dialogs; Read All asks nothing here because
    // nothing is unsent.
    QCOMPARE(f->dialogs().shown().size(), send ? 3 : 2);
    if (!send)
        QCOMPARE(f->store().Reagents[7], InstrumentStore().Reagents[7]);
}

QTEST_MAIN(TestWholeInstrument)
#include "tst_wholeinstrument.moc"
