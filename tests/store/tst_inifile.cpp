/*
 * Tests IniFile's rules for reading and writing, using small files in a fresh temporary folder for
 * each test. Reads parse the file once and answer from that parse by section and key. Writes
 * change the parsed lines in memory and reach the disk only when flush runs or the object is
 * destroyed, as one whole-file replacement followed by a flush of the folder. Three FileAccess
 * subclasses, passed as the constructor's third argument, stand in for the disk: one fakes an
 * unreadable file, one counts reads, and one watches the folder flush.
 */
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The disk, except that every read of an existing file fails, as it does for
// a user without read permission (the tests run as root, who may read anything).
class UnreadableDisk : public FileAccess
{
public:
    // Never fills data, so an IniFile on this disk learns only that the file exists but cannot be
    // read.
    ReadResult read(const QString &path, QByteArray &, QString *) const override
    {
        return QFile::exists(path) ? ReadResult::Unreadable : ReadResult::Missing;
    }
};

// The disk, counting the reads of whole files.
class CountingDisk : public FileAccess
{
public:
    ReadResult read(const QString &path, QByteArray &data, QString *error) const override
    {
        // Counts before delegating, so failed reads count too; reads is mutable because read is
        // const.
        ++reads;
        return FileAccess::read(path, data, error);
    }
    mutable int reads = 0;
};

// The disk, noting what the file held when its folder was flushed.
class SyncWatchingDisk : public FileAccess
{
public:
    bool syncFolder(const QString &path) const override
    {
        // Reads the file as it stands at the moment of the folder flush, which shows whether the
        // new contents were already in place. A file that cannot be opened is noted as empty.
        QFile file(path);
        syncedContents.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        syncedPaths.append(path);
        return FileAccess::syncFolder(path);
    }
    mutable QStringList syncedPaths;
    mutable QByteArrayList syncedContents;
};

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readString_followsTheReadingRules_data();
    void readString_followsTheReadingRules();
    void readString_errorCodes_data();
    void readString_errorCodes();
    void readString_failureLeavesValueUnchanged();

    void writeString_newFile_hasNoBlankLinesAndCrLf();
    void writeString_existingKey_replacedInPlaceKeepingItsSpelling();
    void writeString_newKey_goesAfterLastNonBlankLineOfSection();
    void writeString_newSection_goesAtEndAndOtherLinesStay();
    void writeString_duplicateSections_writesIntoFirst();
    void writeString_sameValue_leavesFileUntouched();
    void writeString_valueWhiteSpace_leadingDroppedTrailingKept();
    void writeString_emptyValue_writesKeyWithEmptyValue();
    void writeString_lineBreaksAndNul_cannotBreakTheFile();
    void writeString_errorCodes();

    void flush_replacesWholeFileAndLeavesNoTemporaries();
    void flush_missingFolder_reportsFailure();
    void flush_existingButUnreadable_isNeverOverwritten();
    void flush_folderInPlaceOfFile_isNeverReplaced();
    void fifoInPlaceOfFile_readsAsUnreadableWithoutWaiting();
    void flush_syncsTheFolderAfterTheRename();
    void byteOrderMark_readInItsEncodingWrittenBackWithout_data();
    void byteOrderMark_readInItsEncodingWrittenBackWithout();
    void destructor_flushesPendingWrites();
    void fileOk_data();
    void fileOk();

    void damagedFile_binaryGarbage_loadsWithoutCrash();
    void largeFile_readOnceAndFindsLastKey();

private:
    QString writeFixture(const QByteArray &content, const QString &name = QStringLiteral("t.ini"));
    QByteArray contents(const QString &path);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    // Runs before each test function, so every test gets a new, empty folder and fixtures never
    // meet.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestIniFile::writeFixture(const QByteArray &content, const QString &name)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    // qFatal ends the whole test run, since no test can mean anything without its fixture.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write fixture");
    return path;
}

QByteArray TestIniFile::contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as <missing>, a text no fixture holds, so a comparison
    // shows the absence plainly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestIniFile::readString_followsTheReadingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("value");

    // Codes in this table: 0 when the key is found and value is set, and 4 when it is not found
    // and value keeps its old text. The Name value ends in two spaces, which reading strips.
    const QByteArray basic = "[Program01]\r\nName=Routine 12h  \r\nDuration=95\r\n";
    QTest::newRow("plain value") << basic << QByteArray("Program01") << QByteArray("Duration") << 0
                                 << QByteArray("95");
    QTest::newRow("trailing spaces removed")
        << basic << QByteArray("Program01") << QByteArray("Name") << 0 << QByteArray("Routine 12h");
    QTest::newRow("names without regard to case")
        << basic << QByteArray("pROGRAM01") << QByteArray("dURATION") << 0 << QByteArray("95");
    QTest::newRow("missing key") << basic << QByteArray("Program01") << QByteArray("Type") << 4
                                 << QByteArray("<old>");
    QTest::newRow("missing section")
        << basic << QByteArray("Program02") << QByteArray("Name") << 4 << QByteArray("<old>");
    QTest::newRow("white space around key and value")
        << QByteArray("[s]\r\n \t key \t=\t value \x1a\r\n") << QByteArray("s") << QByteArray("key")
        << 0 << QByteArray("value");
    QTest::newRow("header with spaces")
        << QByteArray("[ a ]\nk=1\n") << QByteArray("a") << QByteArray("k") << 0 << QByteArray("1");
    // A header runs from the first [ to the last ] on the line, so [a]b] names a]b; any text after
    // the last ] is ignored.
    QTest::newRow("header up to last bracket") << QByteArray("[a]b]\nk=2\n") << QByteArray("a]b")
                                               << QByteArray("k") << 0 << QByteArray("2");
    QTest::newRow("text after header ignored") << QByteArray("[a] ; note\nk=3\n") << QByteArray("a")
                                               << QByteArray("k") << 0 << QByteArray("3");
    QTest::newRow("bracket without close is an ordinary line")
        << QByteArray("[a]\n[b\nk=4\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("4");
    QTest::newRow("split at first equals") << QByteArray("[a]\neq=a=b\n") << QByteArray("a")
                                           << QByteArray("eq") << 0 << QByteArray("a=b");
    QTest::newRow("line without equals has no value")
        << QByteArray("[a]\nlonely\n") << QByteArray("a") << QByteArray("lonely") << 4
        << QByteArray("<old>");
    QTest::newRow("no inline comments") << QByteArray("[a]\nk=v ; x\n") << QByteArray("a")
                                        << QByteArray("k") << 0 << QByteArray("v ; x");
    // The trailing spaces inside the quotes are lost just as any value's trailing spaces are,
    // while the leading ones stay: the quoted value reads as two spaces and x.
    QTest::newRow("quoted value ending in spaces loses them like any value")
        << QByteArray("[a]\nk=\"  x  \"\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("  x");
    QTest::newRow("double quotes stripped, inner spaces kept")
        << QByteArray("[a]\nk=\"  x y\"\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("  x y");
    QTest::newRow("single quotes stripped") << QByteArray("[a]\nk='LM'\n") << QByteArray("a")
                                            << QByteArray("k") << 0 << QByteArray("LM");
    // Quotes are stripped only as a pair of the same kind around the value; a mismatched pair or a
    // lone quote stays.
    QTest::newRow("mismatched quotes kept") << QByteArray("[a]\nk=\"abc'\n") << QByteArray("a")
                                            << QByteArray("k") << 0 << QByteArray("\"abc'");
    QTest::newRow("lone quote kept")
        << QByteArray("[a]\nk=\"\n") << QByteArray("a") << QByteArray("k") << 0 << QByteArray("\"");
    // Lines before the first header belong to no section.
    QTest::newRow("key before any section is never found")
        << QByteArray("k=0\n[a]\nj=1\n") << QByteArray("a") << QByteArray("k") << 4
        << QByteArray("<old>");
    // Section names match without regard to case, and only the first matching section is searched.
    // A later one, such as [A], is never read, even for keys that only it holds.
    QTest::newRow("first duplicate section wins")
        << QByteArray("[a]\nk=first\n[b]\n[A]\nk=second\nonly=x\n") << QByteArray("a")
        << QByteArray("k") << 0 << QByteArray("first");
    QTest::newRow("later duplicate section is never read")
        << QByteArray("[a]\nk=first\n[A]\nonly=x\n") << QByteArray("a") << QByteArray("only") << 4
        << QByteArray("<old>");
    QTest::newRow("first duplicate key wins") << QByteArray("[a]\nk=1\nK=2\n") << QByteArray("a")
                                              << QByteArray("k") << 0 << QByteArray("1");
    // CR, LF and CR LF each end a line, in any mix, and a last line without an end still counts.
    QTest::newRow("CR line ends") << QByteArray("[a]\rk=cr\r[b]\rk=x") << QByteArray("a")
                                  << QByteArray("k") << 0 << QByteArray("cr");
    QTest::newRow("LF line ends, no final end")
        << QByteArray("[a]\nk=lf") << QByteArray("a") << QByteArray("k") << 0 << QByteArray("lf");
    QTest::newRow("mixed line ends")
        << QByteArray("[a]\r\nx=1\ry=2\nk=mixed\r\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("mixed");
    // The explicit length of 13 keeps the NUL and the bytes after it in the fixture, and reading
    // stops the value at the NUL.
    QTest::newRow("NUL ends the value") << QByteArray("[a]\nk=ab\0cd\n", 13) << QByteArray("a")
                                        << QByteArray("k") << 0 << QByteArray("ab");
    QTest::newRow("high and control bytes returned")
        << QByteArray("[a]\nk=\x80\xe9\x01z\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("\x80\xe9\x01z");
    // A value of 300 bytes comes back cut to its first 254.
    QTest::newRow("254 bytes at most")
        << QByteArray("[a]\nk=" + QByteArray(300, 'v') + "\n") << QByteArray("a") << QByteArray("k")
        << 0 << QByteArray(254, 'v');
    // A key with only spaces after = reads as found with an empty value, code 0, not as missing.
    QTest::newRow("empty value is a value")
        << QByteArray("[a]\nk =   \n") << QByteArray("a") << QByteArray("k") << 0 << QByteArray();
    // A value that begins with DefaultValue, matched case-sensitively, reads as not found.
    QTest::newRow("value starting with DefaultValue reads as missing")
        << QByteArray("[a]\nk=DefaultValue and more\n") << QByteArray("a") << QByteArray("k") << 4
        << QByteArray("<old>");
    QTest::newRow("DefaultValue is case-sensitive")
        << QByteArray("[a]\nk=defaultvalue\n") << QByteArray("a") << QByteArray("k") << 0
        << QByteArray("defaultvalue");
}

void TestIniFile::readString_followsTheReadingRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(int, code);
    QFETCH(QByteArray, value);

    IniFile ini(writeFixture(file), section);
    // A marker that the read must overwrite on success and keep on failure.
    QByteArray read = "<old>";
    QCOMPARE(ini.ReadString(key, read), code);
    QCOMPARE(read, value);
}

void TestIniFile::readString_errorCodes_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("code");

    // A missing file gives 1 before the section and key are checked. Then an empty section name
    // gives 2, checked before an empty key, which gives 3.
    QTest::newRow("missing file") << false << QByteArray("a") << QByteArray("k") << 1;
    QTest::newRow("missing file, no section") << false << QByteArray() << QByteArray("k") << 1;
    QTest::newRow("missing file, no key") << false << QByteArray("a") << QByteArray() << 1;
    QTest::newRow("no section") << true << QByteArray() << QByteArray("k") << 2;
    QTest::newRow("no section, no key") << true << QByteArray() << QByteArray() << 2;
    QTest::newRow("no key") << true << QByteArray("a") << QByteArray() << 3;
}

void TestIniFile::readString_errorCodes()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(int, code);

    const QString path =
        fileExists ? writeFixture("[a]\r\nk=1\r\n") : m_dir->filePath(QStringLiteral("none.ini"));
    IniFile ini(path, section);
    QByteArray value;
    QCOMPARE(ini.ReadString(key, value), code);

    // An IniFile with no file name set answers ReadNoFile, like a missing file.
    IniFile unnamed;
    unnamed.setSectionName("a");
    QCOMPARE(unnamed.ReadString("k", value), int(IniFile::ReadNoFile));
}

void TestIniFile::readString_failureLeavesValueUnchanged()
{
    IniFile ini(writeFixture("[a]\r\nk=1\r\n"), "a");
    QByteArray value = "kept";
    QCOMPARE(ini.ReadString("other", value), int(IniFile::ReadMissing));
    QCOMPARE(value, QByteArray("kept"));
}

void TestIniFile::writeString_newFile_hasNoBlankLinesAndCrLf()
{
    const QString path = m_dir->filePath(QStringLiteral("new.ini"));
    {
        IniFile ini(path, "A");
        // Both keys go into one new section. Switching the section name then starts a second
        // section at the end.
        QCOMPARE(ini.WriteString("k1", "v1"), 0);
        QCOMPARE(ini.WriteString("k2", "v2"), 0);
        ini.setSectionName("B");
        QCOMPARE(ini.WriteString("k", "v"), 0);
        QVERIFY(ini.flush());
    }
    // A new file gets CR LF line ends and no blank lines between sections.
    QCOMPARE(contents(path), QByteArray("[A]\r\nk1=v1\r\nk2=v2\r\n[B]\r\nk=v\r\n"));
}

void TestIniFile::writeString_existingKey_replacedInPlaceKeepingItsSpelling()
{
    const QString path = writeFixture("[S]\nName = old \nother=1\n");
    // Section s finds [S] and NAME finds Name. The line is rewritten as Name=new, dropping the
    // spaces around = and the old trailing space, and every line of the rewritten file ends in CR
    // LF.
    IniFile ini(path, "s");
    QCOMPARE(ini.WriteString("NAME", "new"), 0);
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("[S]\r\nName=new\r\nother=1\r\n"));
}

void TestIniFile::writeString_newKey_goesAfterLastNonBlankLineOfSection()
{
    const QString path = writeFixture("[a]\r\nx=1\r\n; note\r\n\r\n\r\n[b]\r\ny=2\r\n");
    IniFile ini(path, "a");
    // New keys go after the section's last non-blank line, and the comment line counts as
    // non-blank, so the blank lines stay ahead of [b]. Each later new key goes after the one
    // written before it.
    ini.WriteString("z", "3");
    ini.WriteString("w", "4");
    QVERIFY(ini.flush());
    QCOMPARE(contents(path),
             QByteArray("[a]\r\nx=1\r\n; note\r\nz=3\r\nw=4\r\n\r\n\r\n[b]\r\ny=2\r\n"));

    QByteArray value;
    QCOMPARE(ini.ReadString("w", value), 0); // the index follows the inserted lines
    QCOMPARE(value, QByteArray("4"));
}

void TestIniFile::writeString_newSection_goesAtEndAndOtherLinesStay()
{
    const QString path = writeFixture("; made by hand\n\n[Keep]\nUnknown = kept as is  \n");
    IniFile ini(path, "Program05");
    // An unknown section is appended after all the lines, which stay as they were apart from their
    // CR LF ends. The value's trailing spaces are written as given.
    ini.WriteString("Name", "Fixation     ");
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("; made by hand\r\n\r\n[Keep]\r\nUnknown = kept as is  \r\n"
                                        "[Program05]\r\nName=Fixation     \r\n"));
}

void TestIniFile::writeString_duplicateSections_writesIntoFirst()
{
    const QString path = writeFixture("[a]\nk=1\n[A]\nk=2\n");
    // Asking for A writes into the first matching section, [a], both the changed k and the new n;
    // the later [A] is left as it was.
    IniFile ini(path, "A");
    ini.WriteString("k", "9");
    ini.WriteString("n", "new");
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("[a]\r\nk=9\r\nn=new\r\n[A]\r\nk=2\r\n"));
}

void TestIniFile::writeString_sameValue_leavesFileUntouched()
{
    const QByteArray original = "[a]\nk=1\nname=Water   \n"; // LF only: a rewrite would show
    const QString path = writeFixture(original);
    IniFile ini(path, "a");
    // Both values equal what the file holds: K matches k without regard to case, and Water matches
    // with its three trailing spaces. So nothing becomes pending, and flush leaves the LF-only
    // file as it was.
    ini.WriteString("K", "1");
    ini.WriteString("name", "Water   ");
    QVERIFY(!ini.hasPendingWrites());
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), original);
}

void TestIniFile::writeString_valueWhiteSpace_leadingDroppedTrailingKept()
{
    const QString path = m_dir->filePath(QStringLiteral("ws.ini"));
    IniFile ini(path, "a");
    // Leading spaces and tabs are dropped on writing. The trailing spaces reach the file, but a
    // later read strips them, so the value comes back as abc.
    ini.WriteString("k", "  \tabc  ");
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("[a]\r\nk=abc  \r\n"));

    IniFile reread(path, "a");
    QByteArray value;
    QCOMPARE(reread.ReadString("k", value), 0);
    QCOMPARE(value, QByteArray("abc"));
}

void TestIniFile::writeString_emptyValue_writesKeyWithEmptyValue()
{
    const QString path = m_dir->filePath(QStringLiteral("empty.ini"));
    IniFile ini(path, "a");
    // An empty value is written as k= with nothing after it.
    QCOMPARE(ini.WriteString("k", ""), 0);
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("[a]\r\nk=\r\n"));
}

void TestIniFile::writeString_lineBreaksAndNul_cannotBreakTheFile()
{
    // A name read from the instrument may hold any byte; it must stay one line.
    const QString path = m_dir->filePath(QStringLiteral("breaks.ini"));
    IniFile ini(path, "a");
    // CR and LF each become one space, so the value stays on one line and [x] cannot start a
    // section. The explicit length of 7 puts a NUL in Zero's value, and the written value stops
    // before it.
    ini.WriteString("Name", QByteArray("ab\r\n[x]\rc"));
    ini.WriteString("Zero", QByteArray("ok\0rest", 7));
    QVERIFY(ini.flush());
    QCOMPARE(contents(path), QByteArray("[a]\r\nName=ab  [x] c\r\nZero=ok\r\n"));
}

void TestIniFile::writeString_errorCodes()
{
    IniFile noFile;
    noFile.setSectionName("a");
    // Each of the three failures below leaves nothing pending: no file name, no section name, and
    // an empty key.
    QCOMPARE(noFile.WriteString("k", "v"), int(IniFile::WriteNoFile));

    // Built with a path but no section name.
    IniFile ini(m_dir->filePath(QStringLiteral("codes.ini")));
    QCOMPARE(ini.WriteString("k", "v"), int(IniFile::WriteNoSection));
    ini.setSectionName("a");
    QCOMPARE(ini.WriteString("", "v"), int(IniFile::WriteNoKey));
    QVERIFY(!ini.hasPendingWrites());
}

void TestIniFile::flush_replacesWholeFileAndLeavesNoTemporaries()
{
    const QString path = writeFixture("[a]\r\nk=1\r\n", QStringLiteral("Quenor.ini"));
    IniFile ini(path, "a");
    ini.WriteString("k", "2");
    // Flush writes the whole file, clears the pending state and leaves no temporary file beside
    // Quenor.ini, hidden ones included.
    QVERIFY(ini.flush());
    QVERIFY(!ini.hasPendingWrites());
    QCOMPARE(contents(path), QByteArray("[a]\r\nk=2\r\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Quenor.ini")});
}

void TestIniFile::flush_missingFolder_reportsFailure()
{
    IniFile ini(m_dir->filePath(QStringLiteral("no/such/folder/Quenor.ini")), "a");
    QCOMPARE(ini.WriteString("k", "v"), 0); // the code says nothing about the disk...
    QVERIFY(!ini.flush());                  // ...the flush does
    // The writes stay pending after the failed flush.
    QVERIFY(ini.hasPendingWrites());
}

void TestIniFile::flush_existingButUnreadable_isNeverOverwritten()
{
    // Writing the few keys of one save over a file whose other content could
    // not be read would lose that content.
    const QByteArray original = "[Reagents]\r\nR001=Water\r\n[Program01]\r\nName=Kept\r\n";
    const QString path = writeFixture(original, QStringLiteral("Quenor.ini"));
    const UnreadableDisk disk;
    // On this disk the file exists but cannot be read, so FileOk is false and reads answer as for
    // a missing file. Writes are accepted in memory, but flush refuses them and the original bytes
    // stay.
    IniFile ini(path, "Reagents", disk);
    QVERIFY(!ini.FileOk());
    QByteArray value = "<old>";
    QCOMPARE(ini.ReadString("R001", value), int(IniFile::ReadNoFile));
    QCOMPARE(ini.WriteString("R002", "Xylene"), 0);
    QVERIFY(!ini.flush());
    QVERIFY(ini.hasPendingWrites());
    QCOMPARE(contents(path), original);
}

void TestIniFile::flush_folderInPlaceOfFile_isNeverReplaced()
{
    const QString path = m_dir->filePath(QStringLiteral("Quenor.ini"));
    // A folder under the file's name cannot be read as a file, so flush fails and must leave the
    // folder in place.
    QVERIFY(QDir().mkdir(path));
    IniFile ini(path, "a");
    QVERIFY(!ini.FileOk());
    ini.WriteString("k", "v");
    QVERIFY(!ini.flush());
    QVERIFY(QFileInfo(path).isDir());
}

void TestIniFile::fifoInPlaceOfFile_readsAsUnreadableWithoutWaiting()
{
#ifdef Q_OS_UNIX
    // Opening a FIFO for reading waits for a writer; the test would hang here.
    const QString path = m_dir->filePath(QStringLiteral("Quenor.ini"));
    // mkfifo returns 0 on success; mode 0600 lets only the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    IniFile ini(path, "Reagents");
    // The FIFO must count as unreadable without being opened for reading, and flush must not
    // replace it with a regular file.
    QVERIFY(!ini.FileOk());
    QByteArray value = "<old>";
    QCOMPARE(ini.ReadString("R001", value), int(IniFile::ReadNoFile));
    QCOMPARE(value, QByteArray("<old>"));
    ini.WriteString("R001", "Water");
    QVERIFY(!ini.flush());
    QVERIFY(!QFileInfo(path).isFile()); // still the FIFO
#else
    QSKIP("FIFOs are a Unix matter");
#endif
}

void TestIniFile::flush_syncsTheFolderAfterTheRename()
{
    const QString path = writeFixture("[a]\r\nk=1\r\n");
    const SyncWatchingDisk disk;
    IniFile ini(path, "a", disk);
    ini.WriteString("k", "2");
    // Nothing is flushed before flush runs, because the writes are held in memory.
    QVERIFY(disk.syncedPaths.isEmpty());
    QVERIFY(ini.flush());
    QCOMPARE(disk.syncedPaths, QStringList{path});
    QCOMPARE(disk.syncedContents, QByteArrayList{"[a]\r\nk=2\r\n"}); // renamed by then

    QVERIFY(ini.flush()); // nothing pending: nothing written, nothing flushed
    QCOMPARE(disk.syncedPaths.size(), 1);
}

void TestIniFile::byteOrderMark_readInItsEncodingWrittenBackWithout_data()
{
    QTest::addColumn<QByteArray>("file");

    // A reagent name with a character of Windows-1252 (a-umlaut, the euro
    // sign) and one it cannot hold (Cyrillic Zhe).
    const QString text = u"[Reagents]\r\nR001=Wasser \u00E4\u20AC\u0416\r\n[Program01]\r\n"
                         "Name=Fix\r\n"_s;
    // Encodes text as UTF-16 after its byte order mark, each code unit as two bytes in the chosen
    // order; every character here is a single code unit.
    const auto utf16 = [&text](bool bigEndian) {
        QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    QTest::newRow("UTF-8") << "\xEF\xBB\xBF" + text.toUtf8();
    QTest::newRow("UTF-16 little-endian") << utf16(false);
    QTest::newRow("UTF-16 big-endian") << utf16(true);
}

void TestIniFile::byteOrderMark_readInItsEncodingWrittenBackWithout()
{
    QFETCH(QByteArray, file);
    const QString path = writeFixture(file);
    IniFile ini(path, "reagents");
    QByteArray value;
    QCOMPARE(ini.ReadString("R001", value), 0); // the first section is seen
    // The value comes back in Windows-1252: the a-umlaut and the euro sign as their single bytes,
    // and ? for Zhe, which that encoding lacks. The section name reagents matches [Reagents] only
    // if the mark is not taken as part of the first line.
    QCOMPARE(value, QByteArray("Wasser \xE4\x80?"));

    // The save writes into that section, not into a second one at the end.
    ini.WriteString("R002", "Xylene");
    QVERIFY(ini.flush());
    // The rewritten file has no byte order mark and keeps the same Windows-1252 bytes that were
    // read.
    QCOMPARE(contents(path), QByteArray("[Reagents]\r\nR001=Wasser \xE4\x80?\r\nR002=Xylene\r\n"
                                        "[Program01]\r\nName=Fix\r\n"));
}

void TestIniFile::destructor_flushesPendingWrites()
{
    const QString path = m_dir->filePath(QStringLiteral("late.ini"));
    {
        IniFile ini(path, "a");
        ini.WriteString("k", "v");
        QVERIFY(!QFile::exists(path)); // nothing reaches the disk before the flush
    }
    // Leaving the scope destroys the object, and its destructor writes what was pending.
    QCOMPARE(contents(path), QByteArray("[a]\r\nk=v\r\n"));
}

void TestIniFile::fileOk_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no name") << QStringLiteral("no name");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("present") << QStringLiteral("present");
    QTest::newRow("written") << QStringLiteral("written");
}

void TestIniFile::fileOk()
{
    QFETCH(QString, kind);
    IniFile ini;
    // Only a file on disk, or one this object has written to, counts as OK; no name or a missing
    // file does not.
    bool expected = false;
    if (kind == QLatin1StringView("missing")) {
        ini.setFileName(m_dir->filePath(QStringLiteral("missing.ini")));
    } else if (kind == QLatin1StringView("present")) {
        ini.setFileName(writeFixture("[a]\n"));
        expected = true;
    } else if (kind == QLatin1StringView("written")) {
        ini.setFileName(m_dir->filePath(QStringLiteral("written.ini")));
        ini.setSectionName("a");
        ini.WriteString("k", "v");
        expected = true; // reads see what this object wrote
    }
    QCOMPARE(ini.FileOk(), expected);
}

void TestIniFile::damagedFile_binaryGarbage_loadsWithoutCrash()
{
    // 64 KiB of bytes from a seeded generator, the same on every run, are placed on both sides of
    // a real section, followed by lines holding only =, a lone [ and a lone ].
    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(1234);
    for (char &c : garbage)
        c = char(random.bounded(256));
    const QByteArray file = garbage + "\r\n[Reagents]\r\nR001=Water\r\n" + garbage + "\n=\n[\n]\n";

    IniFile ini(writeFixture(file), "Reagents");
    QByteArray value;
    QCOMPARE(ini.ReadString("R001", value), 0);
    QCOMPARE(value, QByteArray("Water"));
    // A write into the same section and a flush succeed as well, and a fresh IniFile then reads
    // the new key back from the rewritten file.
    QCOMPARE(ini.WriteString("R002", "Xylene"), 0);
    QVERIFY(ini.flush());

    IniFile reread(ini.FileName(), "Reagents");
    QCOMPARE(reread.ReadString("R002", value), 0);
    QCOMPARE(value, QByteArray("Xylene"));
}

void TestIniFile::largeFile_readOnceAndFindsLastKey()
{
    QByteArray file;
    // 3000 sections of 100 keys each make over 3 MiB. Each value is s × k, so Key99 of Section2999
    // is 2999 × 99 = 296901, and Key2 of Section1500 is 3000.
    for (int s = 0; s < 3000; ++s) {
        file += "[Section" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 100; ++k)
            file += "Key" + QByteArray::number(k) + '=' + QByteArray::number(s * k) + "\r\n";
    }
    QVERIFY(file.size() > 3 * 1024 * 1024);
    const CountingDisk disk;
    // section2999 and key99 match Section2999 and Key99 without regard to case.
    IniFile ini(writeFixture(file), "section2999", disk);
    QByteArray value;
    QCOMPARE(ini.ReadString("key99", value), 0);
    QCOMPARE(value, QByteArray("296901"));
    ini.setSectionName("Section0");
    QCOMPARE(ini.ReadString("Key1", value), 0);
    QCOMPARE(value, QByteArray("0"));
    ini.setSectionName("Section1500");
    QCOMPARE(ini.ReadString("Key2", value), 0);
    QCOMPARE(value, QByteArray("3000"));
    QCOMPARE(disk.reads, 1); // every read comes from the one parse
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
