/*
 * Tests that load and save the Quenor.ini program store, each in a fresh temporary folder.
 * Fixtures go to disk as raw bytes through writeStoreFile, LoadStore reads them into a
 * ProgramStore through load(), and saved output comes back as bytes through storeFileContents for
 * exact comparison. The checks cover how tolerant parsing is, fitting names to 13 bytes, mapping
 * the type text, change tracking against the settled copies, the exact section layout on save,
 * keeping foreign sections and keys, and failed saves that leave the old file untouched.
 */
#include "FileBytes.h"
#include "store/IniFile.h"
#include "store/StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include "FileSizeLimit.h"

#include <sys/stat.h>
#endif

// Builds the text of a Quenor.ini section by section for the fixtures.
static QByteArray Section(const QByteArray &name, const QList<QByteArray> &lines)
{
    // Lines end in CRLF, matching what the saved file is compared against; for example,
    // Section("Reagents", {"R001=Water"}) gives "[Reagents]\r\nR001=Water\r\n".
    QByteArray text = '[' + name + "]\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// QTest runs each private slot as one test function and calls init before each one, so every test
// starts with an empty folder and no store file.
class TestStoreFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadStore_missingFile_givesUnnamedPrograms();
    void loadStore_namedProgram_readsEveryField();
    void loadStore_blankName_ignoresStepValues_data();
    void loadStore_blankName_ignoresStepValues();
    void loadStore_reagentNames_fittedToThirteen();
    void loadStore_type_data();
    void loadStore_type();
    void loadStore_badNumber_keepsFieldDefault_data();
    void loadStore_badNumber_keepsFieldDefault();
    void loadStore_reportsStagesInOrder();
    void loadStore_damagedFile_loadsWhatItCan();
    void loadStore_byteOrderMark_readsTheFirstSection();
    void loadStore_fifoInPlaceOfFile_givesTheEmptyStore();
    void withTrailingSeparator_data();
    void withTrailingSeparator();
    void changedPrograms_afterLoad_none();
    void changedPrograms_data();
    void changedPrograms();

    void saveStore_program_writesSectionInOrder();
    void saveStore_reagents_writesAllTwoHundredNames();
    void saveStore_reagents_keepsUnsentNamesOut();
    void saveStore_keepsOtherSectionsAndKeys();
    void saveStore_roundTrip_givesTheSameStore();
    void saveStore_unwritable_reportsFailure();
    void saveStore_missingFolder_createdByFirstSave();
    void saveStore_writeFails_keepsOldFileByteForByte();
    void writeProgramSection_unnumbered_writesPlainProgramSection();
    void saveStore_failure_tellsWhy();

private:
    void writeStoreFile(const QByteArray &content);
    QByteArray storeFileContents() const;
    ProgramStore load();

    // Recreated by init before every test function; the helpers below all resolve Quenor.ini
    // inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestStoreFile::init()
{
    // Replacing the pointer destroys the previous QTemporaryDir, which removes its folder by
    // default, so no fixture carries over into the next test.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestStoreFile::writeStoreFile(const QByteArray &content)
{
    // The device opens in binary mode, so CRLF, byte order marks, NUL bytes and bare CR or LF
    // reach the loader exactly as given.
    QFile file(m_dir->filePath(QStringLiteral("Quenor.ini")));
    // QVERIFY and QCOMPARE inside a helper return only from the helper, not from the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray TestStoreFile::storeFileContents() const
{
    return FileBytes(m_dir->filePath(QStringLiteral("Quenor.ini")));
}

ProgramStore TestStoreFile::load()
{
    ProgramStore store;
    // The folder is passed without a trailing separator; LoadStore adds one, as the AppPath checks
    // show.
    LoadStore(store, m_dir->path());
    return store;
}

void TestStoreFile::loadStore_missingFile_givesUnnamedPrograms()
{
    const ProgramStore store = load();
    QCOMPARE(store.AppPath, m_dir->path() + u'/');
    // With no file at all, every program equals the empty record and every reagent name is 13
    // spaces.
    for (const ProgramRecord &program : store.Programs)
        QCOMPARE(program, ProgramRecord::empty());
    for (const QByteArray &name : store.Reagents)
        QCOMPARE(name, QByteArray(13, ' '));
}

void TestStoreFile::loadStore_namedProgram_readsEveryField()
{
    // The name is exactly 13 bytes, trailing spaces included, so it must come back unchanged.
    QList<QByteArray> lines{"Name=Routine 12h  ", "Duration=1234", "Type=LM"};
    // Keys are V plus the two-digit step number, such as V03Temp, with six keys per step.
    for (int v = 1; v <= 24; ++v) {
        const QByteArray vv = PadNumber(v, 2);
        lines += "V" + vv + "Reagent=" + QByteArray::number(v + 1);
        lines += "V" + vv + "Agit=" + QByteArray::number(v % 6);
        lines += "V" + vv + "Pause=" + QByteArray::number(v % 2);
        lines += "V" + vv + "Hrs=" + QByteArray::number(v);
        lines += "V" + vv + "Min=" + QByteArray::number(v + 30);
        // Step 3 stores -1 as its temperature to show that negative values load.
        lines += "V" + vv + "Temp=" + QByteArray::number(v == 3 ? -1 : 40 + v);
    }
    writeStoreFile(Section("Program07", lines));

    const ProgramStore store = load();
    // Programs and Vials are indexed by their number, so section Program07 lands in Programs[7]
    // and V01 in Vials[1].
    const ProgramRecord &program = store.Programs[7];
    QCOMPARE(program.Name, QByteArray("Routine 12h  "));
    QCOMPARE(program.Duration, 1234); // taken as stored, not recomputed
    // The text LM maps to Type 0.
    QCOMPARE(program.Type, 0);
    for (int v = 1; v <= 24; ++v) {
        const VialStep expected{v + 1, v % 6, v % 2, v, v + 30, v == 3 ? -1 : 40 + v};
        QCOMPARE(program.Vials[v], expected); // steps 13-24 of an LM program are kept too
    }
    // The neighbouring program stays empty, so the section only fills its own slot.
    QCOMPARE(store.Programs[6], ProgramRecord::empty());
}

void TestStoreFile::loadStore_blankName_ignoresStepValues_data()
{
    QTest::addColumn<QByteArray>("nameLine");
    // Each row gives a name that counts as blank; the quoted row shows that quotes are removed
    // before the blank test.
    QTest::newRow("spaces only") << QByteArray("Name=             ");
    QTest::newRow("empty") << QByteArray("Name=");
    QTest::newRow("quoted spaces") << QByteArray("Name=\"   \"");
    QTest::newRow("missing") << QByteArray("Other=1");
}

void TestStoreFile::loadStore_blankName_ignoresStepValues()
{
    QFETCH(QByteArray, nameLine);
    writeStoreFile(Section("Program02", {nameLine, "Duration=60", "Type=LM", "V01Reagent=9",
                                         "V01Hrs=1", "V01Temp=37"}));
    // Without a non-blank name, the whole program loads as the empty record, and the Duration,
    // Type and step values in the same section are dropped.
    QCOMPARE(load().Programs[2], ProgramRecord::empty());
}

void TestStoreFile::loadStore_reagentNames_fittedToThirteen()
{
    // A shorter name is padded with spaces to 13 bytes and a longer one is cut: "Ethanol 70%
    // absolute" becomes "Ethanol 70% a". Quotes are removed, but the inner leading spaces stay, so
    // "  Paraffin " (11 bytes) becomes "  Paraffin   ".
    writeStoreFile(Section("Reagents", {"R001=-- empty --", "R007=Ethanol 70% absolute", "R008=Xyl",
                                        "R200=\"  Paraffin \""}));
    const ProgramStore store = load();
    QCOMPARE(store.Reagents[1], QByteArray("-- empty --  "));
    QCOMPARE(store.Reagents[7], QByteArray("Ethanol 70% a"));
    QCOMPARE(store.Reagents[8], QByteArray("Xyl          "));
    QCOMPARE(store.Reagents[200], QByteArray("  Paraffin   "));
    // R002 is absent, so that slot keeps its 13-space default.
    QCOMPARE(store.Reagents[2], QByteArray(13, ' '));
}

void TestStoreFile::loadStore_type_data()
{
    QTest::addColumn<QByteArray>("typeLine");
    QTest::addColumn<int>("type");
    // Only the upper-case text LM gives 0, after the key and value are trimmed and quotes removed.
    // Anything else gives 1, including lower case, the digit 0, a longer word or a missing key.
    QTest::newRow("LM") << QByteArray("Type=LM") << 0;
    QTest::newRow("quoted LM") << QByteArray("Type=\"LM\"") << 0;
    QTest::newRow("LM with spaces") << QByteArray("Type =  LM  ") << 0;
    QTest::newRow("EM") << QByteArray("Type=EM") << 1;
    QTest::newRow("lower case lm") << QByteArray("Type=lm") << 1;
    QTest::newRow("number 0") << QByteArray("Type=0") << 1;
    QTest::newRow("other text") << QByteArray("Type=LMX") << 1;
    QTest::newRow("missing") << QByteArray("Comment=none") << 1;
}

void TestStoreFile::loadStore_type()
{
    QFETCH(QByteArray, typeLine);
    QFETCH(int, type);
    writeStoreFile(Section("Program01", {"Name=Test", typeLine}));
    QCOMPARE(load().Programs[1].Type, type);
}

void TestStoreFile::loadStore_badNumber_keepsFieldDefault_data()
{
    QTest::addColumn<QByteArray>("value"); // for V05Hrs; the key is absent when empty
    QTest::addColumn<int>("hours");
    // An empty value adds no line, so this row tests a missing key.
    QTest::newRow("missing key") << QByteArray() << 0;
    QTest::newRow("empty value") << QByteArray("V05Hrs=") << 0;
    QTest::newRow("letters") << QByteArray("V05Hrs=abc") << 0;
    // A value must be a whole decimal integer that fits in 32 bits; a partial number, a fraction,
    // an overflow either way or binary bytes all leave the field at 0.
    QTest::newRow("digits then letters") << QByteArray("V05Hrs=12abc") << 0;
    QTest::newRow("fraction") << QByteArray("V05Hrs=1.5") << 0;
    QTest::newRow("beyond 32 bits") << QByteArray("V05Hrs=99999999999") << 0;
    QTest::newRow("below 32 bits") << QByteArray("V05Hrs=-2147483649") << 0;
    QTest::newRow("binary") << QByteArray("V05Hrs=\x01\xff") << 0;
    QTest::newRow("plain") << QByteArray("V05Hrs=7") << 7;
    QTest::newRow("negative kept") << QByteArray("V05Hrs=-3") << -3;
    // Single quotes are removed as well as double quotes.
    QTest::newRow("quoted") << QByteArray("V05Hrs='8'") << 8;
}

void TestStoreFile::loadStore_badNumber_keepsFieldDefault()
{
    QFETCH(QByteArray, value);
    QFETCH(int, hours);
    // Duration=x is also malformed, which shows that one bad field does not stop the others in the
    // section.
    QList<QByteArray> lines{"Name=Hand made", "Duration=x", "V05Min=20"};
    if (!value.isEmpty())
        lines += value;
    writeStoreFile(Section("Program03", lines));

    const ProgramStore store = load();
    const ProgramRecord &program = store.Programs[3];
    QCOMPARE(program.Vials[5].Hrs, hours);
    QCOMPARE(program.Vials[5].Min, 20); // the rest of the section still loads
    QCOMPARE(program.Duration, 0);
    QCOMPARE(program.Vials[5].Reagent, 0); // a named program's missing key stays at its default
}

void TestStoreFile::loadStore_reportsStagesInOrder()
{
    writeStoreFile(Section("Reagents", {"R001=Water"}) + Section("Program01", {"Name=P"}));
    ProgramStore store;
    QList<LoadStage> stages;
    // The callback receives each stage as it happens, so the store can be checked part-way through
    // the load. Here the folder already ends in '/'.
    LoadStore(store, m_dir->path() + u'/', [&](LoadStage stage) {
        stages += stage;
        if (stage == LoadStage::ReagentsLoaded)
            QCOMPARE(store.Reagents[1], QByteArray("Water        "));
        if (stage == LoadStage::ProgramsLoaded)
            QCOMPARE(store.Programs[1].Name, QByteArray("P            "));
    });
    // The stages arrive in exactly this order and only once each.
    QCOMPARE(stages, (QList<LoadStage>{LoadStage::ReagentsNext, LoadStage::ReagentsLoaded,
                                       LoadStage::ProgramsLoaded}));
    QCOMPARE(store.AppPath, m_dir->path() + u'/'); // no second separator
}

void TestStoreFile::loadStore_damagedFile_loadsWhatItCan()
{
    // The length is given because the leading NUL byte would otherwise end the literal at once.
    const QByteArray binary("\x00\x01\x02\r", 4);
    // The fixture holds text before any section, an unterminated header, a line without '=', a
    // repeated Name key, binary bytes, a lower-case repeat of [Program01], and a Reagents section
    // split by bare LF and bare CR.
    const QByteArray file = "garbage before any section\r\nName=stray\r\n"
                            "[Program01\r\n"
                            "[Program01]\r\nno equals sign here\r\nName=First\r\n"
                            "Name=Second\r\nV01Hrs=2\r\n" +
                            binary +
                            "[program01]\r\nName=Third\r\nV01Min=9\r\n"
                            "[Reagents]\nR001=\xe9tanol\rR002=Eau";
    writeStoreFile(file);
    const ProgramStore store = load();
    // The first Name in the section wins over the later one.
    QCOMPARE(store.Programs[1].Name, QByteArray("First        "));
    QCOMPARE(store.Programs[1].Vials[1].Hrs, 2);
    // The Min of 9 sits only in [program01], so section names match without regard to case, and
    // only the first matching section is read.
    QCOMPARE(store.Programs[1].Vials[1].Min, 0); // the duplicate section is never read
    // Bytes above 127 with no mark are kept as they are.
    QCOMPARE(store.Reagents[1], QByteArray("\xe9tanol       "));
    QCOMPARE(store.Reagents[2], QByteArray("Eau          "));
}

void TestStoreFile::loadStore_byteOrderMark_readsTheFirstSection()
{
    // As an editor saves the file in UTF-8 with a mark.
    writeStoreFile("\xEF\xBB\xBF[Reagents]\r\nR001=Ethanol 96%\r\nR002=Gr\xC3\xBCn\r\n" +
                   Section("Program01", {"Name=Fix", "Type=LM"}));
    ProgramStore store = load();
    QCOMPARE(store.Reagents[1], QByteArray("Ethanol 96%  "));
    QCOMPARE(store.Reagents[2], QByteArray("Gr\xFCn         "));
    QCOMPARE(store.Programs[1].Name, QByteArray("Fix          "));

    // The next save keeps one reagent section, now in Windows-1252.
    store.Reagents[3] = FitName("Xylene", false);
    MarkReagentSettled(store, 3);
    QVERIFY(SaveStore(store, 0));
    const QByteArray text = storeFileContents();
    // The saved file starts without the mark, and every name is padded to 13 bytes.
    QVERIFY(text.startsWith("[Reagents]\r\nR001=Ethanol 96%  \r\nR002=Gr\xFCn         \r\n"
                            "R003=Xylene       \r\n"));
    // The section read through the mark is rewritten in place, not added a second time.
    QCOMPARE(text.count("[Reagents]"), 1);
    QCOMPARE(load().Reagents, store.Reagents);
}

void TestStoreFile::loadStore_fifoInPlaceOfFile_givesTheEmptyStore()
{
#ifdef Q_OS_UNIX
    const QString path = m_dir->filePath(QStringLiteral("Quenor.ini"));
    // A named pipe stands where the store file should be.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ProgramStore store = load(); // would wait for a writer if the FIFO were opened
    for (const ProgramRecord &program : store.Programs)
        QCOMPARE(program, ProgramRecord::empty());
    for (const QByteArray &name : store.Reagents)
        QCOMPARE(name, QByteArray(13, ' '));
    // What cannot be read is not replaced either.
    QVERIFY(!SaveStore(store, 1));
    // The path is still not a regular file, so nothing was written over the pipe.
    QVERIFY(!QFileInfo(path).isFile());
#else
    QSKIP("FIFOs are a Unix matter");
#endif
}

void TestStoreFile::withTrailingSeparator_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("appPath");
    // A separator is appended only when the path ends in neither '/' nor '\\'. StoreFileName then
    // appends Quenor.ini directly.
    QTest::newRow("no separator") << QStringLiteral("/opt/quenor")
                                  << QStringLiteral("/opt/quenor/");
    QTest::newRow("slash") << QStringLiteral("/opt/quenor/") << QStringLiteral("/opt/quenor/");
    QTest::newRow("backslash") << QStringLiteral("C:\\Quenor\\") << QStringLiteral("C:\\Quenor\\");
    QTest::newRow("drive root") << QStringLiteral("C:\\") << QStringLiteral("C:\\");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
}

void TestStoreFile::withTrailingSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, appPath);
    QCOMPARE(WithTrailingSeparator(folder), appPath);
    QCOMPARE(StoreFileName(WithTrailingSeparator(folder)), appPath + QStringLiteral("Quenor.ini"));
}

void TestStoreFile::changedPrograms_afterLoad_none()
{
    writeStoreFile(Section("Program03", {"Name=Fix", "Duration=7", "Type=LM", "V01Hrs=2"}));
    const ProgramStore store = load();
    // Loading records the settled copies, so a store that has just been loaded reports no changed
    // programs.
    QCOMPARE(ChangedPrograms(store), QList<int>());
}

void TestStoreFile::changedPrograms_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("changed");
    // 0 name, 1 type, 2 a step of the LM tail, 3 total time only, 4 edited then settled,
    // 5 another EM type code
    QTest::newRow("name") << 0 << true;
    QTest::newRow("type") << 1 << true;
    QTest::newRow("step beyond 12") << 2 << true;
    QTest::newRow("total time only") << 3 << false;
    QTest::newRow("settled after the edit") << 4 << false;
    QTest::newRow("EM written as 1 for 7") << 5 << false;
}

void TestStoreFile::changedPrograms()
{
    QFETCH(int, field);
    QFETCH(bool, changed);
    ProgramStore store = load();
    // Program 42 of an empty store; each case edits one thing, then compares the result with the
    // settled state.
    ProgramRecord &program = store.Programs[42];
    switch (field) {
    case 0:
        program.Name = FitName("Renamed", false);
        break;
    case 1:
        program.Type = 0;
        break;
    case 2:
        program.Vials[20].Min = 5;
        break;
    case 3:
        program.Duration = 600;
        break;
    case 4:
        program.Name = FitName("Renamed", false);
        MarkSettled(store, 42);
        break;
    // The type is settled as 7 and then set to 1. Both codes are EM, so the comparison is on LM
    // versus EM, not on the raw number.
    case 5:
        program.Type = 7;
        MarkSettled(store, 42);
        program.Type = 1;
        break;
    }
    // IsChanged and ChangedPrograms must agree for the same program.
    QCOMPARE(IsChanged(store, 42), changed);
    QCOMPARE(ChangedPrograms(store), changed ? QList<int>{42} : QList<int>());
}

void TestStoreFile::saveStore_program_writesSectionInOrder()
{
    ProgramStore store = load();
    ProgramRecord &program = store.Programs[5];
    program.Name = FitName("Fixation", false);
    program.Type = 0;
    // The fields are in the order Reagent, Agit, Pause, Hrs, Min, Temp.
    program.Vials[1] = VialStep{4, 2, 1, 1, 5, 37};
    program.Vials[24].Temp = -1;
    // Only step 1 has any time: 1 hour and 5 minutes gives a Duration of 60 + 5 = 65.
    RecomputeDuration(program);
    QVERIFY(SaveStore(store, 5));

    // The order is Name padded to 13, Duration, Type as the text LM, then the six keys of each
    // step from V01 to V24.
    QByteArray expected = "[Program05]\r\nName=Fixation     \r\nDuration=65\r\nType=LM\r\n"
                          "V01Reagent=4\r\nV01Agit=2\r\nV01Pause=1\r\nV01Hrs=1\r\nV01Min=5\r\n"
                          "V01Temp=37\r\n";
    for (int v = 2; v <= 24; ++v) {
        const QByteArray vv = PadNumber(v, 2);
        // The untouched steps of the empty record are saved with Reagent=1, whereas a named
        // program's missing key loads as 0.
        expected += "V" + vv + "Reagent=1\r\nV" + vv + "Agit=0\r\nV" + vv + "Pause=0\r\nV" + vv +
                    "Hrs=0\r\nV" + vv + "Min=0\r\nV" + vv + "Temp=" + (v == 24 ? "-1" : "0") +
                    "\r\n";
    }
    // The whole file is compared, so nothing else may be written with the section.
    QCOMPARE(storeFileContents(), expected);
}

void TestStoreFile::saveStore_reagents_writesAllTwoHundredNames()
{
    ProgramStore store = load();
    store.Reagents[3] = FitName("Formalin 4%", false);
    MarkReagentSettled(store, 3);
    QVERIFY(SaveStore(store, 0));
    const QByteArray text = storeFileContents();
    // A blank name loses its leading white space like any value and reads back as 13 spaces.
    QVERIFY(text.startsWith("[Reagents]\r\nR001=\r\nR002=\r\nR003=Formalin 4%  \r\nR004=\r\n"));
    QVERIFY(text.endsWith("R200=\r\n"));
    // The file has 201 line ends: one header and 200 names.
    QCOMPARE(text.count("\r\n"), 201);
}

void TestStoreFile::saveStore_reagents_keepsUnsentNamesOut()
{
    writeStoreFile("[Reagents]\r\nR001=Water\r\nR002=Xylene\r\n");
    ProgramStore store = load();
    // Freshly loaded names count as settled.
    QCOMPARE(ChangedReagents(store), QList<int>());
    // Name 2 was sent, name 1's send failed: only name 2 reaches the file.
    store.Reagents[1] = FitName("Never got it", false);
    store.Reagents[2] = FitName("Paraffin", false);
    MarkReagentSettled(store, 2);
    // ChangedReagents lists only the unsettled name 1.
    QCOMPARE(ChangedReagents(store), QList<int>{1});
    QVERIFY(SaveStore(store, 0));
    const ProgramStore reloaded = load();
    QCOMPARE(reloaded.Reagents[1], QByteArray("Water        "));
    QCOMPARE(reloaded.Reagents[2], QByteArray("Paraffin     "));
    // The name stays in memory, unsent.
    QCOMPARE(store.Reagents[1], QByteArray("Never got it "));
}

// The fixture has a comment line, an unknown key Extra and a foreign section [Mine], all of which
// must survive the save.
void TestStoreFile::saveStore_keepsOtherSectionsAndKeys()
{
    writeStoreFile("; notes\r\n[Program05]\r\nName=Old\r\nExtra=kept\r\n[Mine]\r\nx=1\r\n");
    ProgramStore store = load();
    store.Programs[5].Name = FitName("New", false);
    QVERIFY(SaveStore(store, 5));
    const QByteArray text = storeFileContents();
    // Name is rewritten where it stood and Extra stays right after it. Keys missing from the old
    // section are appended after those, and the Type default of 1 is written as EM.
    QVERIFY(text.startsWith("; notes\r\n[Program05]\r\nName=New          \r\nExtra=kept\r\n"
                            "Duration=0\r\nType=EM\r\nV01Reagent=0\r\n"));
    QVERIFY(text.endsWith("V24Temp=0\r\n[Mine]\r\nx=1\r\n"));
}

void TestStoreFile::saveStore_roundTrip_givesTheSameStore()
{
    ProgramStore store = load();
    for (int p = 1; p <= ProgramCount; ++p) {
        ProgramRecord &program = store.Programs[p];
        // The byte \xe4 checks that names above ASCII survive a round trip.
        program.Name = FitName("Prog \xe4 " + QByteArray::number(p), false);
        program.Type = p % 2;
        for (int v = 1; v <= VialCount; ++v)
            program.Vials[v] = VialStep{(p + v) % 200 + 1, v % 6, v % 2, p % 100, v * 2, v + 36};
        RecomputeDuration(program);
    }
    for (int n = 1; n <= ReagentCount; ++n)
        store.Reagents[n] = FitName("Reagent " + QByteArray::number(n), false);
    // Making the settled copy equal to the names lets the reagent save write all 200 of them.
    store.SettledReagents = store.Reagents;

    for (int p = 1; p <= ProgramCount; ++p)
        QVERIFY(SaveStore(store, p));
    // Number 0 saves the reagents section; 1 to ProgramCount each save one program section.
    QVERIFY(SaveStore(store, 0));

    const ProgramStore reloaded = load();
    for (int p = 1; p <= ProgramCount; ++p)
        QCOMPARE(reloaded.Programs[p], store.Programs[p]);
    QCOMPARE(reloaded.Reagents, store.Reagents);
}

void TestStoreFile::saveStore_unwritable_reportsFailure()
{
    ProgramStore store = load();
    // A folder that cannot be made, since a file stands in its way (also for root).
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder would have to be made under a regular file, so creating it fails.
    store.AppPath = m_dir->filePath(QStringLiteral("blocker/gone/"));
    QVERIFY(!SaveStore(store, 1));
    QVERIFY(!SaveStore(store, 0));
}

void TestStoreFile::saveStore_missingFolder_createdByFirstSave()
{
    // The per-user folder of an installed program: absent until the first save.
    const QString folder = m_dir->filePath(QStringLiteral("user/Quenor"));
    ProgramStore store;
    LoadStore(store, folder);
    QVERIFY(!QFileInfo::exists(folder)); // the load creates nothing
    QCOMPARE(store.AppPath, folder + u'/');

    store.Programs[3].Name = FitName("Biopsy", false);
    // The first save creates the missing folders.
    QVERIFY(SaveStore(store, 3));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Quenor.ini")));

    ProgramStore reloaded;
    LoadStore(reloaded, folder);
    QCOMPARE(reloaded.Programs[3].Name, QByteArray("Biopsy       "));
}

void TestStoreFile::saveStore_writeFails_keepsOldFileByteForByte()
{
#ifdef Q_OS_UNIX
    ProgramStore store = load();
    store.Programs[1].Name = FitName("Old name", false);
    store.Reagents[1] = FitName("Old reagent", false);
    MarkReagentSettled(store, 1);
    QVERIFY(SaveStore(store, 1));
    QVERIFY(SaveStore(store, 0));
    const QByteArray old = storeFileContents();
    QVERIFY(old.contains("Name=Old name     \r\n"));

    store.Programs[1].Name = FitName("New name", false);
    store.Reagents[1] = FitName("New reagent", false);
    MarkReagentSettled(store, 1);
    {
        // Room for a few bytes only: the new file cannot be written.
        const FileSizeLimit fullDisk(64);
        QVERIFY(fullDisk.isSet());
        QVERIFY(!SaveStore(store, 1));
        QVERIFY(!SaveStore(store, 0));
    }
    // The failed saves leave the old file exactly as it was.
    QCOMPARE(storeFileContents(), old);
    // Only Quenor.ini remains, with no leftover files, hidden ones included.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quenor.ini")});
#else
    QSKIP("the file size limit is a Unix matter");
#endif
}

void TestStoreFile::writeProgramSection_unnumbered_writesPlainProgramSection()
{
    ProgramStore store = load();
    store.Programs[42].Name = FitName("Export me", false);
    const QString path = m_dir->filePath(QStringLiteral("export.txt"));
    // With false, the section is written as [Program], without the number.
    QVERIFY(WriteProgramSection(store, 42, path, false));

    IniFile ini(path, "Program");
    QByteArray name;
    // ReadString returns 0 when the key is found and ReadMissing when it is absent.
    QCOMPARE(ini.ReadString("Name", name), 0);
    QCOMPARE(name, QByteArray("Export me"));
    // Under the numbered name there is no section, so the read reports the key as missing.
    ini.setSectionName("Program42");
    QCOMPARE(ini.ReadString("Name", name), int(IniFile::ReadMissing));
}

void TestStoreFile::saveStore_failure_tellsWhy()
{
    ProgramStore store = load();
    // A folder that cannot be made, and a store file that is a folder.
    QFile blocker(m_dir->filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder named Quenor.ini takes the place of the store file.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("odd/Quenor.ini")));
    for (const QString &folder : {QStringLiteral("blocker/gone/"), QStringLiteral("odd/")}) {
        store.AppPath = m_dir->filePath(folder);
        // Both the reagent save (0) and a program save (7) must fail with a message.
        for (const int number : {0, 7}) {
            QString error;
            QVERIFY(!SaveStore(store, number, &error));
            // The folder is printed if this check fails.
            QVERIFY2(!error.isEmpty(), qPrintable(folder));
        }
    }
    QString error = QStringLiteral("left from before");
    store.AppPath = m_dir->path() + u'/';
    QVERIFY(SaveStore(store, 7, &error));
    // A successful save leaves the error text untouched.
    QCOMPARE(error, QStringLiteral("left from before"));
}

// The tests run with a QCoreApplication and no GUI. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_storefile.moc"
