/*
 * Tests WriteProgramFile and ReadProgramFile on real files in a temporary folder, with no window.
 * init gives each test function, and each data row, a new empty folder, and writeFile puts
 * hand-made bytes there for the reader to parse. SoundLines builds a valid Program section.
 * Replaced and FileText derive one variant of it per data row, each row showing one tolerance or
 * one fault. WriteProgramFile returns an empty optional on success and a ProgramFileError with a
 * reason on failure, while ReadProgramFile returns nothing for any file it rejects.
 */
#include "FileSizeLimit.h"
#include "ReadOnlyFolder.h"
#include "files/ProgramFile.h"
#include "store/StoreFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The 147 lines of a sound program file's section: name "Routine", LM, every
// step holding reagent 2.
QList<QByteArray> SoundLines()
{
    // Three header keys and then 24 steps of six keys each give 3 + 144 = 147 lines. The six
    // values per step appear in VialStep's field order, so read_soundFile expects {2, 1, 0, 0, 5,
    // 0}.
    QList<QByteArray> lines{"Name=Routine", "Duration=90", "Type=LM"};
    for (int v = 1; v <= 24; ++v) {
        // Pads the step number to two digits, so v = 7 gives "07" and the keys run from V01 to
        // V24.
        const QByteArray vv = (v < 10 ? "0" : "") + QByteArray::number(v);
        lines += {"V" + vv + "Reagent=2", "V" + vv + "Agit=1", "V" + vv + "Pause=0",
                  "V" + vv + "Hrs=0",     "V" + vv + "Min=5",  "V" + vv + "Temp=0"};
    }
    return lines;
}

// The lines with the one whose key is key replaced by line (dropped when line is empty).
QList<QByteArray> Replaced(QList<QByteArray> lines, const QByteArray &key, const QByteArray &line)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Matching on key plus '=' keeps a key from matching a longer one that starts with it.
        // Only the first matching line is changed.
        if (lines[i].startsWith(key + '=')) {
            if (line.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = line;
            return lines;
        }
    }
    // A key that is not found aborts the run, so a mistyped key in a data row cannot quietly leave
    // the sound file unchanged.
    qFatal("no key %s", key.constData());
}

QByteArray FileText(const QByteArray &header, const QList<QByteArray> &lines)
{
    // The header and every line end in CR LF, so the text ends with a line break, which is the
    // same shape the writer must produce.
    QByteArray text = header + "\r\n";
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

// Reading and writing program files, without any window.
class TestProgramFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Replacing the unique_ptr
    // removes the previous folder.
    void init();

    void writeThenRead_givesTheSameProgram();
    void write_fileHoldsOnlyTheProgramSection();
    void write_fails_keepsTheFileThere_data();
    void write_fails_keepsTheFileThere();
    void write_missingFolder_reportsTheReason();
    void read_soundFile_data();
    void read_soundFile();
    void read_brokenFile_givesNothing_data();
    void read_brokenFile_givesNothing();
    void read_missingOrUnreadableFile_givesNothing();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString writeFile(const QByteArray &content, const QString &name = u"program.txt"_s);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestProgramFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestProgramFile::writeFile(const QByteArray &content, const QString &name)
{
    QFile file(path(name));
    // A failed open or a short write aborts the run instead of failing one check, because the
    // later checks would otherwise read some other content.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(name));
    return file.fileName();
}

void TestProgramFile::writeThenRead_givesTheSameProgram()
{
    ProgramStore store;
    ProgramRecord &program = store.Programs[12];
    // The bytes above 0x7F and the trailing spaces must come back unchanged, and the name is
    // exactly 13 bytes, the length the reader pads and cuts names to.
    program.Name = "Na\xEFve \xB5m 12  "; // Windows-1252 letters, 13 bytes with the spaces
    // Duration and one Temp take the qint32 extremes, and step 24 takes a negative Temp, so the
    // full signed 32-bit range must survive the round trip.
    program.Duration = std::numeric_limits<qint32>::max();
    // The reader gives 0 only for an exact "LM". The rows in read_soundFile_data show that "lm",
    // "XX" or an empty value give 1.
    program.Type = 0;
    for (int v = 1; v <= 24; ++v)
        program.Vials[v] = VialStep{v + 1, v % 6, v % 2, v, 59 - v, v == 24 ? -7 : 4 * v};
    program.Vials[3].Temp = std::numeric_limits<qint32>::min();

    const QString file = path(u"p12.txt"_s);
    QVERIFY(!WriteProgramFile(store, 12, file));
    const std::optional<ProgramRecord> read = ReadProgramFile(file);
    QVERIFY(read);
    QVERIFY(*read == program); // steps 13-24 of an LM program travel too
}

void TestProgramFile::write_fileHoldsOnlyTheProgramSection()
{
    // The old file holds another section and an extra key, so only a complete rewrite leaves just
    // the Program section checked below.
    const QString file = writeFile("[Other]\r\nkey=1\r\n[Program]\r\nName=Old\r\nExtra=9\r\n");
    ProgramStore store;
    store.Programs[3] = ProgramRecord::empty();
    store.Programs[3].Name = "Fix 4h       ";
    QVERIFY(!WriteProgramFile(store, 3, file));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // Splitting on LF gives 149 pieces: the header, the 147 keys and an empty piece after the
    // final LF.
    QCOMPARE(lines.size(), 1 + 147 + 1); // header, keys, nothing after the last CR LF
    QCOMPARE(lines[0], "[Program]\r");
    QCOMPARE(lines[1], "Name=Fix 4h       \r"); // the name with its trailing spaces
    QCOMPARE(lines[2], "Duration=0\r");
    QCOMPARE(lines[3], "Type=EM\r");
    QCOMPARE(lines[4], "V01Reagent=1\r");
    QCOMPARE(lines[9], "V01Temp=0\r");
    QCOMPARE(lines[147], "V24Temp=0\r");
    QCOMPARE(lines[148], "");
}

void TestProgramFile::write_fails_keepsTheFileThere_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a folder that takes no new file
    QTest::newRow("read-only folder") << false;
#ifdef Q_OS_UNIX
    QTest::newRow("full disk") << true;
#endif
}

void TestProgramFile::write_fails_keepsTheFileThere()
{
    QFETCH(bool, fullDisk);
    const QString file = path(u"program.txt"_s);
    const QByteArray before = "[Other]\r\nKey=kept\r\n";
    writeFile(before, u"program.txt"_s);
    ProgramStore store;
    std::optional<ProgramFileError> error;
    if (fullDisk) {
#ifdef Q_OS_UNIX
        // The 19-byte old file fits under 64 bytes but the new program file does not. The check at
        // the end then fails if the writer damages the target before its new content is fully
        // written.
        const FileSizeLimit full(64); // the old file fits, the new one does not
        QVERIFY(full.isSet());
        error = WriteProgramFile(store, 1, file);
#endif
    } else {
        ReadOnlyFolder readOnly(m_dir->path());
        // If this user can still write into the folder, the failure this row needs cannot occur,
        // so the row is skipped.
        if (!readOnly.isReadOnly())
            QSKIP("this file system lets this user write into any folder");
        error = WriteProgramFile(store, 1, file);
    }

    QVERIFY(error);
    QVERIFY(!error->reason.isEmpty());
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
}

void TestProgramFile::write_missingFolder_reportsTheReason()
{
    ProgramStore store;
    // No folder named "gone" is ever created in the temporary folder.
    const std::optional<ProgramFileError> error =
        WriteProgramFile(store, 1, path(u"gone/program.txt"_s));
    QVERIFY(error);
    QVERIFY(!error->reason.isEmpty());
}

void TestProgramFile::read_soundFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("duration");

    const QList<QByteArray> sound = SoundLines();
    // The name comes back padded with spaces to 13 bytes, and Type=LM reads as 0.
    QTest::newRow("as written") << FileText("[Program]", sound) << QByteArray("Routine      ") << 0
                                << 90;
    QTest::newRow("type lm") << FileText("[Program]", Replaced(sound, "Type", "Type=lm"))
                             << QByteArray("Routine      ") << 1 << 90;
    QTest::newRow("type other") << FileText("[Program]", Replaced(sound, "Type", "Type=XX"))
                                << QByteArray("Routine      ") << 1 << 90;
    QTest::newRow("type empty") << FileText("[Program]", Replaced(sound, "Type", "Type="))
                                << QByteArray("Routine      ") << 1 << 90;
    QTest::newRow("empty name") << FileText("[Program]", Replaced(sound, "Name", "Name="))
                                << QByteArray(13, ' ') << 0 << 90;
    // A longer name is cut to its first 13 bytes.
    QTest::newRow("long name") << FileText("[Program]",
                                           Replaced(sound, "Name", "Name=Overnight processing"))
                               << QByteArray("Overnight pro") << 0 << 90;
    // The quotes are removed, the spaces inside them are kept, and the name is then padded to 13
    // bytes.
    QTest::newRow("quoted name") << FileText("[Program]",
                                             Replaced(sound, "Name", "Name=\"  Fix  \""))
                                 << QByteArray("  Fix        ") << 0 << 90;
    QTest::newRow("signed numbers")
        << FileText("[Program]", Replaced(sound, "Duration", "Duration=-15"))
        << QByteArray("Routine      ") << 0 << -15;
    // Spaces around the key and the value, and a leading plus sign, are accepted.
    QTest::newRow("plus sign and spaces")
        << FileText("[Program]", Replaced(sound, "Duration", "  Duration =  +15  "))
        << QByteArray("Routine      ") << 0 << 15;
    QTest::newRow("names in other case")
        << FileText("[PROGRAM]", Replaced(sound, "Duration", "duration=7"))
        << QByteArray("Routine      ") << 0 << 7;
    // Only the section named exactly Program counts, in any letter case. The sections before and
    // after it are ignored, and LF-only line ends are accepted.
    QTest::newRow("other sections and LF line ends")
        << (FileText("[Program12]", {"Name=Other", "Duration=1"}) +
            FileText("[Program]", sound).replace("\r\n", "\n") + "[Tail]\nDuration=3\n")
        << QByteArray("Routine      ") << 0 << 90;
    // When a key appears twice, the first value wins, so 90 and not 999.
    QTest::newRow("first of duplicate keys")
        << FileText("[Program]", sound + QList<QByteArray>{"Duration=999"})
        << QByteArray("Routine      ") << 0 << 90;
    // Saved by an editor as UTF-8 with a mark: the name's "é" is one byte again.
    QTest::newRow("UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF"_ba + FileText("[Program]", Replaced(sound, "Name", "Name=Caf\xC3\xA9"))
        << QByteArray("Caf\xE9         ") << 0 << 90;
}

void TestProgramFile::read_soundFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, name);
    QFETCH(int, type);
    QFETCH(int, duration);

    const std::optional<ProgramRecord> program = ReadProgramFile(writeFile(content));
    QVERIFY(program);
    QCOMPARE(program->Name, name);
    QCOMPARE(program->Type, type);
    QCOMPARE(program->Duration, duration);
    // The first and last steps both hold the values of SoundLines, so all 24 steps were read.
    QCOMPARE(program->Vials[1], (VialStep{2, 1, 0, 0, 5, 0}));
    QCOMPARE(program->Vials[24], (VialStep{2, 1, 0, 0, 5, 0}));
}

void TestProgramFile::read_brokenFile_givesNothing_data()
{
    QTest::addColumn<QByteArray>("content");

    const QList<QByteArray> sound = SoundLines();
    QTest::newRow("no Program section") << FileText("[Program12]", sound);
    QTest::newRow("empty file") << QByteArray();
    // The length is given explicitly because the bytes contain NULs, and a plain char pointer
    // would end the array at the first one.
    QTest::newRow("not an ini file") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    QTest::newRow("section under another name") << FileText("[Programs]", sound);
    // Sound but for its size: a program file is about 3 KB.
    QTest::newRow("over 1 MiB") << FileText("[Program]", sound) + ';' +
                                       QByteArray(MaxProgramFileSize, 'x') + "\r\n";
    // Removing any required key makes the whole file unreadable. The keys cover the header and the
    // first, a middle and the last step.
    for (const QByteArray &key :
         {QByteArray("Name"), QByteArray("Duration"), QByteArray("Type"), QByteArray("V01Reagent"),
          QByteArray("V13Pause"), QByteArray("V24Temp")}) {
        QTest::addRow("missing %s", key.constData())
            << FileText("[Program]", Replaced(sound, key, {}));
    }
    // A line without '=' counts as broken rather than as an empty value.
    QTest::newRow("key without value")
        << FileText("[Program]", Replaced(sound, "V07Min", "V07Min"));
    // Only plain decimal integers within the qint32 range are accepted. Each bad value is tried
    // both on the header's Duration and on the last step's Hrs.
    const QList<std::pair<const char *, QByteArray>> badNumbers = {
        {"empty", ""},
        {"letters", "abc"},
        {"trailing letter", "12a"},
        {"fraction", "1.5"},
        {"exponent", "1e3"},
        {"sign only", "-"},
        {"inner space", "1 2"},
        {"above 32 bits", "2147483648"},
        {"below 32 bits", "-2147483649"},
        {"hexadecimal", "0x10"},
        {"quoted empty", "\"\""},
    };
    for (const auto &[what, value] : badNumbers) {
        QTest::addRow("Duration %s", what)
            << FileText("[Program]", Replaced(sound, "Duration", "Duration=" + value));
        QTest::addRow("V24Hrs %s", what)
            << FileText("[Program]", Replaced(sound, "V24Hrs", "V24Hrs=" + value));
    }
}

void TestProgramFile::read_brokenFile_givesNothing()
{
    QFETCH(QByteArray, content);
    QVERIFY(!ReadProgramFile(writeFile(content)));
}

void TestProgramFile::read_missingOrUnreadableFile_givesNothing()
{
    QVERIFY(!ReadProgramFile(path(u"missing.txt"_s)));
    // A folder path and an empty path are rejected just like a missing file.
    QVERIFY(!ReadProgramFile(m_dir->path())); // a folder
    QVERIFY(!ReadProgramFile(QString()));
}

QTEST_GUILESS_MAIN(TestProgramFile)
#include "tst_programfile.moc"
