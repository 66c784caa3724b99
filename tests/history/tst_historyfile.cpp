/*
 * Tests the history writer HistoryFile. Each test appends sample records to a file in a temporary
 * folder and reads the raw bytes back through FileBytes, HistoryLines and ParseHistoryLine. The
 * checks cover the fields append fills in: the sequence, the time and UTC offset, the user, and a
 * previous digest that chains each line to the one before it. They also check that earlier bytes
 * stay untouched and that each record takes exactly one LF-ended line. Further cases plant torn
 * tails, oversized last records, a second writer, bad paths, unholdable records and a size limit,
 * to see where the next append starts and how a failure reports itself.
 */
#include "FileBytes.h"
#include "HistorySamples.h"
#include "ReadOnlyFolder.h"
#include "history/HistoryFile.h"
#include "history/HistoryLine.h"
#include "history/HistoryPlatform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include "FileSizeLimit.h"
#endif

using namespace Qt::StringLiterals;

// Lets HistoryRecord serve as a column type in the data table of
// append_recordTheFormatCannotHold_refused.
Q_DECLARE_METATYPE(HistoryRecord)

namespace {

// Plants raw bytes that no writer produced, such as torn writes or lines that are no record.
bool AppendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Short-circuits, so nothing is written if the open fails; the result is true only when every
    // byte went out.
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

// Appends records 1 to count of the samples through a writer of its own.
bool AppendSamples(const QString &path, int count, int first = 1)
{
    // A fresh writer on each call, so it must learn where the file ends from the disk, as a new
    // run of the program would.
    HistoryFile history(path);
    // Sample numbers run from first to first + count - 1; first 4 and count 2 give samples 4 and
    // 5.
    for (int i = first; i < first + count; ++i) {
        HistoryRecord record = SampleRecord(i);
        if (!history.append(record))
            return false;
    }
    return true;
}

// Gives nullopt when index is past the last line, otherwise whatever ParseHistoryLine makes of
// that line.
std::optional<HistoryRecord> RecordOfLine(const QByteArray &bytes, qsizetype index)
{
    const QList<QByteArray> lines = HistoryLines(bytes);
    if (index >= lines.size())
        return std::nullopt;
    return ParseHistoryLine(lines[index]);
}

} // namespace

// The writer: sequence, time, user and chain filled in, one line per record
// flushed to the disk, the end of the file learnt from its tail, writes cut
// off left as they are, and a history that cannot be written reported.
class TestHistoryFile : public QObject
{
    Q_OBJECT

private slots:
    void append_fillsInTheRecordAndChainsItsLines();
    void append_newWriter_goesOnFromTheEndOfTheFile();
    void append_lastLineCutOff_leftAsItIs_data();
    void append_lastLineCutOff_leftAsItIs();
    void append_endFoundAcrossChunks_data();
    void append_endFoundAcrossChunks();
    void append_fileGrownByAnotherWriter_goesOnFromItsEnd();
    void append_missingFolder_createdFirst();
    void append_cannotWrite_saysWhy_data();
    void append_cannotWrite_saysWhy();
    void append_recordTheFormatCannotHold_refused_data();
    void append_recordTheFormatCannotHold_refused();
#ifdef Q_OS_UNIX
    void append_writeCutOffByFullDisk_nextRecordStartsANewLine();
#endif
    void historyFileName_besideTheStoreFile();
};

void TestHistoryFile::append_fillsInTheRecordAndChainsItsLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Quenor.history"_s);
    HistoryFile history(path);
    QByteArray before;
    for (int i = 1; i <= 7; ++i) {
        HistoryRecord record = SampleRecord(i);
        const HistoryRecord given = record;
        // earliest and latest bracket the call, so the stamped time must fall between them.
        const QDateTime earliest = QDateTime::currentDateTime();
        QString error;
        QVERIFY2(history.append(record, &error), qPrintable(error));
        const QDateTime latest = QDateTime::currentDateTime();

        const QByteArray now = FileBytes(path);
        QVERIFY(now.startsWith(before)); // nothing written before is touched
        QVERIFY(now.endsWith('\n'));
        const QList<QByteArray> lines = HistoryLines(now);
        // Exactly one new line per append: after the i-th record the file holds i lines.
        QCOMPARE(lines.size(), i);
        const std::optional<HistoryRecord> written = ParseHistoryLine(lines.last());
        QVERIFY(written);
        QCOMPARE(*written, record); // what append filled in is what it wrote

        QCOMPARE(record.sequence, i);
        // The chain rule: record 1 takes FirstPreviousDigest, and each later record takes the
        // SHA-256 hex of the line before it, so record 3 hashes lines[1].
        QCOMPARE(record.previousDigest,
                 i == 1 ? FirstPreviousDigest() : Sha256Hex(lines[lines.size() - 2]));
        QVERIFY(record.time >= earliest.toMSecsSinceEpoch());
        QVERIFY(record.time <= latest.toMSecsSinceEpoch());
        // The offset is compared with the one read before the call.
        QCOMPARE(record.utcOffset, earliest.offsetFromUtc());
        QVERIFY(!record.user.isEmpty());
        QCOMPARE(record.user, CurrentUserName());
        // The content fields pass through append unchanged.
        QCOMPARE(record.contentDigest, given.contentDigest);
        QCOMPARE(record.content, given.content);
        QCOMPARE(record.outcome, given.outcome);
        before = now;
    }
}

// Two writers in turn on one file, three records and then two; the second must continue at
// sequence 4.
void TestHistoryFile::append_newWriter_goesOnFromTheEndOfTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QVERIFY(AppendSamples(path, 3));
    QVERIFY(AppendSamples(path, 2, 4)); // the next run of the program
    const QList<QByteArray> lines = HistoryLines(FileBytes(path));
    QCOMPARE(lines.size(), 5);
    for (int i = 1; i < 5; ++i) {
        const std::optional<HistoryRecord> record = ParseHistoryLine(lines[i]);
        QVERIFY(record);
        QCOMPARE(record->sequence, i + 1);
        QCOMPARE(record->previousDigest, Sha256Hex(lines[i - 1]));
    }
}

void TestHistoryFile::append_lastLineCutOff_leftAsItIs_data()
{
    QTest::addColumn<int>("records");    // whole records before the cut
    QTest::addColumn<QByteArray>("cut"); // what the cut-off write left

    // The bytes a fourth record's line would have; only their length and shape matter here, not
    // the digest inside.
    const QByteArray next = [] {
        HistoryRecord record = SampleRecord(4);
        record.sequence = 4;
        record.previousDigest = FirstPreviousDigest();
        return HistoryLine(record);
    }();
    // Each row gives the number of whole records before the cut and the bytes the cut-off write
    // left.
    QTest::newRow("the start of a record") << 3 << next.first(100);
    QTest::newRow("a record but its LF") << 3 << next;
    QTest::newRow("one byte") << 3 << QByteArray("{");
    // With 0 whole records, the file holds nothing but the start of a line.
    QTest::newRow("in the first record") << 0 << next.first(40);
}

void TestHistoryFile::append_lastLineCutOff_leftAsItIs()
{
    QFETCH(int, records);
    QFETCH(QByteArray, cut);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QVERIFY(AppendSamples(path, records));
    QVERIFY(AppendBytes(path, cut));
    const QByteArray before = FileBytes(path);

    HistoryFile history(path);
    HistoryRecord record = SampleRecord(9);
    QVERIFY(history.append(record));

    const QByteArray after = FileBytes(path);
    QVERIFY(after.startsWith(before));
    // The torn tail is kept, and append first ends it with an LF; in the "one byte" row the file
    // becomes the old bytes, "{", LF, the new line and LF.
    QCOMPARE(after.sliced(before.size()), '\n' + HistoryLine(record) + '\n');
    // The torn line takes no sequence number: 3 whole records give sequence 4.
    QCOMPARE(record.sequence, records + 1);
    const QList<QByteArray> lines = HistoryLines(before);
    // The digest is taken from the last whole line, never from the torn one.
    QCOMPARE(record.previousDigest,
             records == 0 ? FirstPreviousDigest() : Sha256Hex(lines[records - 1]));
}

void TestHistoryFile::append_endFoundAcrossChunks_data()
{
    QTest::addColumn<QByteArray>("after"); // what follows the last record

    // A torn write followed by the LF of the next write that was cut off too,
    // in many copies: the last record lies far back from the end.
    QByteArray torn;
    // Repeats a torn fragment with its LF until at least 100 KiB lie between the last record and
    // the end.
    while (torn.size() < 100 * 1024)
        torn += "{\"seq\":9,\"t\":\"2025-\n";
    QTest::newRow("100 KiB of torn lines") << torn;
    QTest::newRow("lines that are no record") << QByteArray("no record\n\n{}\n[]\n");
    // An empty tail: the last record ends the file.
    QTest::newRow("nothing") << QByteArray();
}

void TestHistoryFile::append_endFoundAcrossChunks()
{
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QVERIFY(AppendSamples(path, 2));
    {
        // A last record of about 60 KiB, longer than a chunk of the backward read.
        HistoryFile history(path);
        HistoryRecord record = SampleRecord(3);
        // 60 * 1024 characters in reason make this one line longer than a chunk of the backward
        // read.
        record.reason = QString(60 * 1024, u'r');
        QVERIFY(history.append(record));
    }
    // Taken before the tail is appended, so it is the last whole record the writer must find.
    const QByteArray last = HistoryLines(FileBytes(path)).last();
    QVERIFY(AppendBytes(path, after));

    HistoryFile history(path);
    HistoryRecord record = SampleRecord(4);
    QVERIFY(history.append(record));
    // Whatever follows the third record, the next record is number 4 and hashes that third line.
    QCOMPARE(record.sequence, 4);
    QCOMPARE(record.previousDigest, Sha256Hex(last));
}

void TestHistoryFile::append_fileGrownByAnotherWriter_goesOnFromItsEnd()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    HistoryFile first(path);
    HistoryFile second(path);
    for (int i = 1; i <= 6; ++i) {
        HistoryRecord record = SampleRecord(i);
        // Odd records go through first and even ones through second, so each writer must notice
        // the lines the other added since its own last append.
        QVERIFY((i % 2 ? first : second).append(record));
        QCOMPARE(record.sequence, i);
    }
    const QList<QByteArray> lines = HistoryLines(FileBytes(path));
    QCOMPARE(lines.size(), 6);
    for (int i = 1; i < 6; ++i)
        QCOMPARE(RecordOfLine(FileBytes(path), i)->previousDigest, Sha256Hex(lines[i - 1]));
}

void TestHistoryFile::append_missingFolder_createdFirst()
{
    QTemporaryDir dir;
    // Two folder levels that do not exist yet.
    const QString path = dir.filePath(u"not/yet/Quenor.history"_s);
    HistoryFile history(path);
    HistoryRecord record = SampleRecord(1);
    QVERIFY(history.append(record));
    QCOMPARE(HistoryLines(FileBytes(path)).size(), 1);
}

void TestHistoryFile::append_cannotWrite_saysWhy_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("a folder in its place") << u"folder"_s;
    QTest::newRow("its folder is a file") << u"file as folder"_s;
    QTest::newRow("a new file in a read-only folder") << u"read-only"_s;
}

void TestHistoryFile::append_cannotWrite_saysWhy()
{
    QFETCH(QString, situation);
    QTemporaryDir dir;
    QString path = dir.filePath(u"Quenor.history"_s);
    // Held for the rest of the test so the read-only folder lasts through the append.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (situation == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"Quenor.history"_s));
    } else if (situation == u"file as folder") {
        QVERIFY(AppendBytes(dir.filePath(u"plain"_s), "x"));
        path = dir.filePath(u"plain/Quenor.history"_s);
    } else {
        readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
        // Some file systems cannot deny writing; the case is skipped there.
        if (!readOnly->isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
    }
    // The bytes at the path before the attempt, compared again afterwards.
    const QByteArray before = FileBytes(path);

    HistoryFile history(path);
    HistoryRecord record = SampleRecord(2);
    const HistoryRecord given = record;
    QString error;
    QVERIFY(!history.append(record, &error));
    QVERIFY(!error.isEmpty());
    // A failed append leaves the record exactly as given, with no sequence, time or user filled
    // in.
    QCOMPARE(record, given);
    QCOMPARE(FileBytes(path), before);
}

void TestHistoryFile::append_recordTheFormatCannotHold_refused_data()
{
    QTest::addColumn<HistoryRecord>("record");
    HistoryRecord reagent = NameHistoryRecord(HistoryOperation::Read, 201, "Xylene");
    QTest::newRow("reagent 201") << reagent;
    HistoryRecord program = ProgramHistoryRecord(HistoryOperation::Send, 0, SampleProgram(1));
    QTest::newRow("program 0") << program;
    HistoryRecord operation = OperationHistoryRecord(HistoryOperation::Print, {});
    operation.number = 5;
    QTest::newRow("an operation with a number") << operation;
    HistoryRecord unended = ProgramHistoryRecord(HistoryOperation::Send, 1, SampleProgram(1));
    // Drops the last two characters, which the row name treats as the program's final line end.
    unended.content.chop(2);
    QTest::newRow("a program's content without its last line end") << unended;
}

void TestHistoryFile::append_recordTheFormatCannotHold_refused()
{
    QFETCH(HistoryRecord, record);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QVERIFY(AppendSamples(path, 2));
    const QByteArray before = FileBytes(path);

    HistoryFile history(path);
    QString error;
    QVERIFY(!history.append(record, &error));
    QVERIFY(!error.isEmpty());
    // A refused record writes nothing at all.
    QCOMPARE(FileBytes(path), before);
    HistoryRecord next = SampleRecord(3);
    QVERIFY(history.append(next));
    // A refused record uses up no sequence number: the next one is still 3.
    QCOMPARE(next.sequence, 3);
}

#ifdef Q_OS_UNIX
void TestHistoryFile::append_writeCutOffByFullDisk_nextRecordStartsANewLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    HistoryFile history(path);
    for (int i = 1; i <= 2; ++i) {
        HistoryRecord record = SampleRecord(i);
        QVERIFY(history.append(record));
    }
    const QByteArray before = FileBytes(path);
    {
        // The disk fills up 100 bytes into the third record.
        FileSizeLimit limit(rlim_t(before.size() + 100));
        // The file-size limit holds only until this block ends, so the later append can write in
        // full.
        QVERIFY(limit.isSet());
        HistoryRecord record = SampleRecord(3);
        QString error;
        QVERIFY(!history.append(record, &error));
        QVERIFY(!error.isEmpty());
        // The failed record is not numbered: its sequence stays 0.
        QCOMPARE(record.sequence, 0);
    }
    const QByteArray cut = FileBytes(path);
    // Exactly 100 bytes of the third record reached the file.
    QCOMPARE(cut.size(), before.size() + 100);
    QVERIFY(cut.startsWith(before));

    HistoryRecord record = SampleRecord(4);
    QVERIFY(history.append(record));
    // The torn third record is not counted, so the fourth sample takes sequence 3 and hashes the
    // second line.
    QCOMPARE(record.sequence, 3);
    QCOMPARE(record.previousDigest, Sha256Hex(HistoryLines(before).last()));
    // The writer first ends the torn part with an LF, so the new record starts on a line of its
    // own.
    QCOMPARE(FileBytes(path), cut + '\n' + HistoryLine(record) + '\n');
}
#endif

void TestHistoryFile::historyFileName_besideTheStoreFile()
{
    // The history file lies in the given folder under the name "Quenor.history".
    QCOMPARE(HistoryFileName(u"/data/Quenor/"_s), u"/data/Quenor/Quenor.history"_s);
}

// Runs the tests without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestHistoryFile)
#include "tst_historyfile.moc"
