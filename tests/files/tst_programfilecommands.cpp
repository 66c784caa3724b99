/*
 * Drives the File menu's Export and Import commands through a MainWindowFixture whose
 * ScriptedDialogs supplies the dialog answers in advance and records every dialog shown. Each test
 * starts from FilesStore, a fresh fixture and the store file's bytes as init read them. Most tests
 * end by checking that those bytes are unchanged, so export and import touch only the program in
 * memory and the chosen text file. exportCurrent and importCurrent clear the recorded dialogs
 * before triggering the menu action, so shown() and last() describe only that one command.
 * checkMessage then inspects the last dialog as an Ok-only message.
 */
#include "FileBytes.h"
#include "MainWindowFixture.h"
#include "ui/AppSettings.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The sample store with an LM program 12 whose steps 13-24 hold values too,
// and an EM program 40 to be overwritten.
ProgramStore FilesStore()
{
    ProgramStore store = SampleStore();
    ProgramRecord &source = store.Programs[12];
    source.Name = FitName("Routine 12h", false);
    // Type 0 makes the source LM and type 1 makes the target EM: the window later lists 12 vial
    // lines for the first and 24 for the second.
    source.Type = 0;
    // Every step from 1 to 24 gets values derived from v, so an LM program holding values beyond
    // step 12 can be told apart from one with empty steps there. For example, v = 13 gives Step(6,
    // 1, 0, 1, 23, 0).
    for (int v = 1; v <= 24; ++v)
        source.Vials[v] = Step(2 + v % 9, v % 6, v == 4 ? 1 : 0, v % 3, 10 + v, v <= 2 ? 45 : 0);
    // The total is recomputed after the steps change so it matches them; the import test compares
    // program 40's Duration against this value.
    RecomputeDuration(source);
    ProgramRecord &target = store.Programs[40];
    target.Name = FitName("Old target", false);
    target.Type = 1;
    target.Vials[1] = Step(9, 3, 0, 5, 0, 60);
    RecomputeDuration(target);
    return store;
}

// Fails the whole run through qFatal when the file cannot be opened or the write is short, since
// every later check would otherwise read stale bytes.
void WriteFile(const QString &file, const QByteArray &content)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(file));
}

// Text the overwrite question appends after its first sentence, with CRLF line ends; tests compare
// the whole question as first sentence plus this note.
const QString ImportNote =
    u"\r\n\r\nPlease note: If you import a program file from another person, make sure you "
    "have the same reagent list.\r\nOtherwise the Reagent designations of the imported Program "
    "may be wrong or exchanged."_s;

} // namespace

// Export and import from the File menu: dialogs, question, messages, the
// store in memory and the window, and Quenor.ini left alone.
class TestProgramFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void exportThenImport_copiesProgram12Into40();
    void export_ontoFileWithOtherSections_leavesOnlyTheProgram();
    void export_unnamedProgram_quotesAnEmptyName();
    void export_failure_data();
    void export_failure();
    void import_badFile_changesNothing_data();
    void import_badFile_changesNothing();
    void import_lowerCaseLm_importsAsEm();
    void import_answerNo_changesNothing();
    void cancelledDialogs_doNothing();

private:
    // Built again in init for every test function and data row, so no dialog script or store
    // change carries over between them.
    std::unique_ptr<MainWindowFixture> m_f;
    // The store file's bytes as init found them; comparing against them shows that no command
    // wrote the store file.
    QByteArray m_storeFile;

    QString storeFileName() const { return m_f->folder() + u"/Quenor.ini"_s; }
    void exportCurrent(const QString &file);
    // The path answers the open dialog and answer answers the overwrite question.
    void importCurrent(const QString &file, Dialogs::Answer answer);
    void checkMessage(const QString &title, const QString &text, Dialogs::Icon icon);
};

void TestProgramFileCommands::initTestCase()
{
    // Test mode points the standard locations at separate test folders, so clearing settings in
    // init does not touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestProgramFileCommands::init()
{
    // Cleared before the fixture is built, so a file path remembered by an earlier test cannot
    // become the start of the open dialog, which the start checks rely on.
    AppSettings::Open().clear();
    m_f = std::make_unique<MainWindowFixture>(FilesStore());
    m_storeFile = FileBytes(storeFileName());
    // An empty store file would make every "store file unchanged" check meaningless, so the
    // fixture must have written one.
    QVERIFY(!m_storeFile.isEmpty());
}

void TestProgramFileCommands::exportCurrent(const QString &file)
{
    // Clearing first leaves the script holding only this path and makes shown() list only this
    // command's dialogs.
    m_f->dialogs().clear();
    m_f->dialogs().answerText(file);
    m_f->find<QAction>("mnExport")->trigger();
}

void TestProgramFileCommands::importCurrent(const QString &file, Dialogs::Answer answer)
{
    m_f->dialogs().clear();
    m_f->dialogs().answerText(file);
    m_f->dialogs().answer(answer);
    m_f->find<QAction>("mnImport")->trigger();
}

void TestProgramFileCommands::checkMessage(const QString &title, const QString &text,
                                           Dialogs::Icon icon)
{
    // Only the last dialog is checked, so the caller must just have run the command whose final
    // message it expects.
    const ScriptedDialogs::Shown &shown = m_f->dialogs().last();
    QCOMPARE(shown.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, text);
    QCOMPARE(shown.icon, icon);
    QCOMPARE(shown.buttons, Dialogs::Buttons::Ok);
}

void TestProgramFileCommands::exportThenImport_copiesProgram12Into40()
{
    // Copied before anything runs, so later checks can show that neither the export nor the import
    // changed program 12.
    const ProgramRecord program12 = m_f->store().Programs[12];
    const QString file = m_f->folder() + u"/routine.txt"_s;

    m_f->showProgram(12);
    exportCurrent(file);
    // The save dialog, then the confirmation message.
    QCOMPARE(m_f->dialogs().shown().size(), 2);
    const ScriptedDialogs::Shown &save = m_f->dialogs().shown()[0];
    QCOMPARE(save.kind, ScriptedDialogs::Kind::SaveFile);
    QCOMPARE(save.title, u"Export Program File..."_s);
    QCOMPARE(save.filter, u"Text (*.txt)"_s);
    // No file has been chosen yet in this test, so the save dialog has no start path.
    QCOMPARE(save.start, QString());
    checkMessage(u"Export Program"_s, u"Program12 (\"Routine 12h\") has been saved."_s,
                 Dialogs::Icon::Information);
    // The name is written with the padding it has in the store, and lines end in CRLF.
    QVERIFY(FileBytes(file).startsWith("[Program]\r\nName=Routine 12h  \r\nDuration="));

    m_f->showProgram(40);
    importCurrent(file, Dialogs::Answer::Yes);
    // Both scripted answers, the path and Yes, must have been used.
    QVERIFY(m_f->dialogs().scriptFinished());
    // Only the open dialog and the question: a successful import adds no message after them.
    QCOMPARE(m_f->dialogs().shown().size(), 2);
    const ScriptedDialogs::Shown &open = m_f->dialogs().shown()[0];
    QCOMPARE(open.kind, ScriptedDialogs::Kind::OpenFile);
    QCOMPARE(open.title, u"Import Program File..."_s);
    QCOMPARE(open.filter, u"Text (*.txt)"_s);
    QCOMPARE(open.start, file); // the dialog offers the file chosen last
    const ScriptedDialogs::Shown &question = m_f->dialogs().last();
    QCOMPARE(question.title, u"Import File"_s);
    QCOMPARE(question.text,
             u"Program40 (\"Old target\") will be overwritten. Are you sure?"_s + ImportNote);
    QCOMPARE(question.icon, Dialogs::Icon::Question);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);

    const ProgramRecord &program40 = m_f->store().Programs[40];
    // Compared as raw bytes, so the padding read from the file must survive the import.
    QCOMPARE(program40.Name, QByteArray("Routine 12h  "));
    QCOMPARE(program40.Type, 0);
    QCOMPARE(program40.Duration, program12.Duration);
    for (int v = 1; v <= 24; ++v)
        QCOMPARE(program40.Vials[v], program12.Vials[v]);
    // The window shows the program as imported, an unsent change like an edit.
    QCOMPARE(m_f->find<QGroupBox>("frameProgram")->title(), u"Program 40"_s);
    QCOMPARE(m_f->text("txtProgramName"), u"Routine 12h"_s);
    // Type 0 is LM, so only 12 vial lines are listed, against 24 for an EM program.
    QCOMPARE(m_f->lines("lsVials").size(), 12);
    QCOMPARE(m_f->store().Programs[12], program12);
    // The import lives in memory only: program 40 is the single changed program, and the store
    // file keeps the bytes init read.
    QVERIFY(IsChanged(m_f->store(), 40));
    QCOMPARE(ChangedPrograms(m_f->store()), QList<int>{40});
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::export_ontoFileWithOtherSections_leavesOnlyTheProgram()
{
    const QString file = m_f->folder() + u"/existing.txt"_s;
    // The existing file holds a numbered section and an old Program section; the export must
    // replace the whole file rather than merge into it.
    WriteFile(file, "[Program05]\r\nName=Other\r\n[Program]\r\nName=Old\r\nDuration=x\r\n");
    m_f->showProgram(5);
    exportCurrent(file);
    checkMessage(u"Export Program"_s, u"Program05 (\"Decalcify\") has been saved."_s,
                 Dialogs::Icon::Information);
    const QByteArray written = FileBytes(file);
    QVERIFY(written.startsWith("[Program]\r\nName=Decalcify    \r\n"));
    // A single '[' means only the Program section remains.
    QCOMPARE(written.count('['), 1);
    // [Program], Name, Duration and Type plus six keys for each of 24 vials give 4 + 144 = 148
    // lines.
    QCOMPARE(written.count('\n'), 148);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::export_unnamedProgram_quotesAnEmptyName()
{
    // Program 7 of the sample store is unnamed, and the message still shows the empty quotes.
    m_f->showProgram(7);
    const QString file = m_f->folder() + u"/unnamed.txt"_s;
    exportCurrent(file);
    checkMessage(u"Export Program"_s, u"Program07 (\"\") has been saved."_s,
                 Dialogs::Icon::Information);

    // The current program is still 7, so the question offers to overwrite it with its own export.
    // Answering No leaves only the question text to check.
    importCurrent(file, Dialogs::Answer::No);
    QCOMPARE(m_f->dialogs().last().text,
             u"Program07 (\"\") will be overwritten. Are you sure?"_s + ImportNote);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::export_failure_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("start");
    // A relative path under a folder that does not exist cannot be created; only the message's
    // start is fixed here, because the full path is checked separately.
    QTest::newRow("folder missing") << u"gone/p.txt"_s << u"The file \""_s;
    // /proc/version exists but cannot be replaced by the export; the expected start includes its
    // quoted native path.
    QTest::newRow("cannot be replaced")
        << u"/proc/version"_s
        << u"The file \""_s + QDir::toNativeSeparators(u"/proc/version"_s) + u'"';
}

void TestProgramFileCommands::export_failure()
{
    QFETCH(QString, file);
    QFETCH(QString, start);
    // Where /proc is absent, that row is skipped rather than failed.
    if (file.startsWith(u'/') && !QFile::exists(file))
        QSKIP("needs /proc");
    // Relative rows are placed under the fixture's folder.
    const QString target = file.startsWith(u'/') ? file : m_f->folder() + u'/' + file;
    // Read before the export, so the check at the end shows the failed export left the target as
    // it was.
    const QByteArray before = FileBytes(target);

    m_f->showProgram(2);
    exportCurrent(target);
    const ScriptedDialogs::Shown &shown = m_f->dialogs().last();
    QCOMPARE(shown.title, u"Export Program"_s);
    QCOMPARE(shown.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(shown.buttons, Dialogs::Buttons::Ok);
    // The message names the file and gives the reason; it never claims success.
    QVERIFY2(shown.text.startsWith(start), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(target)), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(u"could not be written: "_s), qPrintable(shown.text));
    // A reason must follow the colon; an empty error text would leave the message ending in ": ".
    QVERIFY(!shown.text.endsWith(u": "_s));
    QCOMPARE(FileBytes(target), before);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::import_badFile_changesNothing_data()
{
    QTest::addColumn<QByteArray>("content");

    // A file with a name, duration, type and six fields for each of the 24 vials, all values 3;
    // each row spoils it in one way.
    QByteArray sound = "[Program]\r\nName=Bad\r\nDuration=10\r\nType=LM\r\n";
    for (int v = 1; v <= 24; ++v) {
        // Vial numbers are padded to two digits, so vial 7 gives keys such as V07Reagent.
        const QByteArray vv = (v < 10 ? "0" : "") + QByteArray::number(v);
        for (const char *field : {"Reagent", "Agit", "Pause", "Hrs", "Min", "Temp"})
            sound += "V" + vv + field + "=3\r\n";
    }
    // Each row must be rejected whole: a missing last key, a letter after a number, and a section
    // renamed away from [Program].
    QTest::newRow("missing key") << QByteArray(sound).replace("V24Temp=3\r\n", "");
    QTest::newRow("not a number") << QByteArray(sound).replace("V13Hrs=3", "V13Hrs=3h");
    QTest::newRow("missing Program section")
        << QByteArray(sound).replace("[Program]", "[Program12]");
}

void TestProgramFileCommands::import_badFile_changesNothing()
{
    QFETCH(QByteArray, content);
    const QString file = m_f->folder() + u"/bad.txt"_s;
    WriteFile(file, content);
    m_f->showProgram(40);
    const ProgramRecord before = m_f->store().Programs[40];

    importCurrent(file, Dialogs::Answer::Yes);
    QVERIFY(m_f->dialogs().scriptFinished());
    // The open dialog, the question answered Yes, and then the error message, so the file's
    // content is judged only after the question.
    QCOMPARE(m_f->dialogs().shown().size(), 3);
    checkMessage(u"Import Program"_s, u"This is not a valid Program File."_s,
                 Dialogs::Icon::Exclamation);
    QCOMPARE(m_f->store().Programs[40], before);
    // The window still shows the target's old name.
    QCOMPARE(m_f->text("txtProgramName"), u"Old target"_s);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::import_lowerCaseLm_importsAsEm()
{
    m_f->showProgram(12);
    const QString file = m_f->folder() + u"/lm.txt"_s;
    exportCurrent(file);
    // The type value is rewritten in lowercase; the import then takes it as EM (type 1), not LM.
    WriteFile(file, FileBytes(file).replace("Type=LM", "Type=lm"));

    m_f->showProgram(40);
    importCurrent(file, Dialogs::Answer::Yes);
    QCOMPARE(m_f->store().Programs[40].Type, 1);
    // As EM, all 24 vial lines show, and vial 20 carries the value program 12 held beyond its LM
    // steps, which FilesStore filled for this check.
    QCOMPARE(m_f->lines("lsVials").size(), 24);
    QCOMPARE(m_f->store().Programs[40].Vials[20], m_f->store().Programs[12].Vials[20]);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::import_answerNo_changesNothing()
{
    m_f->showProgram(12);
    const QString file = m_f->folder() + u"/p12.txt"_s;
    exportCurrent(file);
    m_f->showProgram(40);
    const ProgramRecord before = m_f->store().Programs[40];

    importCurrent(file, Dialogs::Answer::No);
    QVERIFY(m_f->dialogs().scriptFinished());
    QCOMPARE(m_f->dialogs().shown().size(), 2); // the file dialog and the question only
    // Answering No leaves program 40 exactly as it was.
    QCOMPARE(m_f->store().Programs[40], before);
    QCOMPARE(FileBytes(storeFileName()), m_storeFile);
}

void TestProgramFileCommands::cancelledDialogs_doNothing()
{
    // The whole store is copied so the programs can be compared after both commands.
    const ProgramStore before = m_f->store();
    // An empty path answers the save dialog as a cancel.
    m_f->dialogs().answerText(QString());
    m_f->find<QAction>("mnExport")->trigger();
    m_f->dialogs().answerText(QString());
    m_f->find<QAction>("mnImport")->trigger();
    QCOMPARE(m_f->dialogs().shown().size(), 2);
    QCOMPARE(m_f->dialogs().shown()[0].kind, ScriptedDialogs::Kind::SaveFile);
    QCOMPARE(m_f->dialogs().shown()[1].kind, ScriptedDialogs::Kind::OpenFile);
    QCOMPARE(m_f->dialogs().shown()[1].start, QString()); // a cancel remembers no file
    // Compares only the programs, which neither cancelled command may change.
    QVERIFY(m_f->store().Programs == before.Programs);
    // The store file is the only file in the folder, so neither cancelled command created a file.
    QCOMPARE(QDir(m_f->folder()).entryList(QDir::Files), QStringList{u"Quenor.ini"_s});
}

QTEST_MAIN(TestProgramFileCommands)
#include "tst_programfilecommands.moc"
