/*
 * Tests CheckHistory, which walks the lines of a history file and reports the first break in its
 * chain of records, along with ReadHistory and CheckSummary. The lines are made once, in
 * initTestCase, from ten records that HistoryFile appends to a temporary file. Each test alters a
 * copy through Tampered or by cutting a line short, then checks the Break kind, the record
 * sequence and the line where the break was found. A line cut off by an interrupted write goes
 * into tornLines instead of breaking the chain, as long as the records after it chain to the one
 * before it.
 */
#include "FileBytes.h"
#include "HistorySamples.h"
#include "history/HistoryCheck.h"
#include "history/HistoryFile.h"
#include "history/HistoryLine.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Registered so Break can be a data column type.
Q_DECLARE_METATYPE(HistoryCheck::Break)

namespace {

constexpr int SampleCount = 10;

// The lines of a history of ten records written by the writer.
QList<QByteArray> SampleLines()
{
    // QTemporaryDir removes the folder when it goes out of scope, so the file's bytes are read
    // before returning.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    HistoryFile history(path);
    for (int i = 1; i <= SampleCount; ++i) {
        HistoryRecord record = SampleRecord(i);
        // On a failed append, the empty list makes the size check in initTestCase fail.
        if (!history.append(record))
            return {};
    }
    return HistoryLines(FileBytes(path));
}

// Line with one character changed at offset after the first place text
// occurs: a digit to the next digit, a letter to the next letter, so that the
// line stays a record.
QByteArray ChangedAt(QByteArray line, const QByteArray &text, qsizetype offset)
{
    // The changed character sits at at + text.size() + offset, so an offset of -1 hits the last
    // character of text and 0 the first one after it. For "\"Name=S" with -1, the S becomes T.
    const qsizetype at = line.indexOf(text);
    if (at < 0)
        return line;
    char &c = line[at + text.size() + offset];
    // Digits wrap from 9 to 0 and the letters a to f wrap from f to a, so a hex digest stays hex;
    // any other character moves up by one.
    if (c >= '0' && c <= '9')
        c = char('0' + (c - '0' + 1) % 10);
    else if (c >= 'a' && c <= 'f')
        c = char('a' + (c - 'a' + 1) % 6);
    else
        c = char(c + 1);
    return line;
}

// Record 5 with its name changed in its content and the digest made to match.
QByteArray ContentAndDigestChanged(const QByteArray &line)
{
    // The content sits under c and its digest under sha; rewriting both keeps the record's own
    // digest check passing, and the row expects Edited rather than Digest.
    QJsonObject object = QJsonDocument::fromJson(line).object();
    const QString content = object.value(u"c"_s).toString().replace(u"Sample"_s, u"Simple"_s);
    object.insert(u"c"_s, content);
    object.insert(u"sha"_s, ContentDigest(content));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The sample lines changed as tamper says (lines counted from 1).
QList<QByteArray> Tampered(QList<QByteArray> lines, const QString &tamper)
{
    if (tamper == u"remove 5")
        lines.removeAt(4);
    else if (tamper == u"remove 1")
        lines.removeAt(0);
    else if (tamper == u"remove 5 and 6")
        lines.remove(4, 2);
    else if (tamper == u"content of 5")
        lines[4] = ChangedAt(lines[4], "\"Name=S", -1); // one character of the name
    else if (tamper == u"content and digest of 5")
        lines[4] = ContentAndDigestChanged(lines[4]);
    else if (tamper == u"outcome of 5")
        lines[4].replace("\"o\":\"done\"", "\"o\":\"cancelled\"");
    else if (tamper == u"time of 5")
        lines[4] = ChangedAt(lines[4], "\"t\":\"", 18); // the last digit of the seconds
    else if (tamper == u"previous digest of 6")
        lines[5] = ChangedAt(lines[5], "\"prev\":\"", 0);
    else if (tamper == u"swap 5 and 6")
        lines.swapItemsAt(4, 5);
    else if (tamper == u"2 moved to the end")
        lines.append(lines.takeAt(1));
    else if (tamper == u"5 twice")
        lines.insert(5, lines[4]);
    else if (tamper == u"5 replaced by text")
        lines[4] = "record 5 was here";
    else if (tamper == u"text after 5")
        lines.insert(5, "a note");
    else if (tamper == u"empty line after 5")
        lines.insert(5, QByteArray());
    else if (tamper == u"text at the end")
        lines.append("a note");
    return lines;
}

} // namespace

// The chain check: an intact history, each kind of break found at the first
// record where it shows, and writes cut off told apart from breaks.
class TestHistoryCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void checkHistory_tampered_data();
    void checkHistory_tampered();
    void checkHistory_lastLineCutOff_reportedApart();
    void checkHistory_lineCutOff_nextRecordsStillChain_data();
    void checkHistory_lineCutOff_nextRecordsStillChain();
    void checkHistory_cutOffLineAndABreakAfterIt_breakFound();
    void checkHistory_brokenChain_laterRecordsStillListed();
    void readHistory_missingFile_emptyAndIntact();
    void readHistory_folder_saysWhy();
    void checkSummary_data();
    void checkSummary();

private:
    QList<QByteArray> m_lines;
};

void TestHistoryCheck::initTestCase()
{
    m_lines = SampleLines();
    QCOMPARE(m_lines.size(), SampleCount);
}

void TestHistoryCheck::checkHistory_tampered_data()
{
    QTest::addColumn<QString>("tamper");
    QTest::addColumn<HistoryCheck::Break>("found");
    QTest::addColumn<qint64>("sequence");
    QTest::addColumn<qint64>("line");
    using Break = HistoryCheck::Break;

    QTest::newRow("intact") << u"nothing"_s << Break::None << 0LL << 0LL;
    QTest::newRow("record removed") << u"remove 5"_s << Break::Removed << 6LL << 5LL;
    QTest::newRow("first record removed") << u"remove 1"_s << Break::Removed << 2LL << 1LL;
    QTest::newRow("two records removed") << u"remove 5 and 6"_s << Break::Removed << 7LL << 5LL;
    QTest::newRow("content edited") << u"content of 5"_s << Break::Digest << 5LL << 5LL;
    QTest::newRow("content and digest edited")
        << u"content and digest of 5"_s << Break::Edited << 5LL << 5LL;
    QTest::newRow("outcome edited") << u"outcome of 5"_s << Break::Edited << 5LL << 5LL;
    QTest::newRow("time edited") << u"time of 5"_s << Break::Edited << 5LL << 5LL;
    QTest::newRow("previous digest edited")
        << u"previous digest of 6"_s << Break::Edited << 5LL << 5LL;
    QTest::newRow("two records swapped") << u"swap 5 and 6"_s << Break::Reordered << 6LL << 5LL;
    QTest::newRow("record moved to the end")
        << u"2 moved to the end"_s << Break::Reordered << 3LL << 2LL;
    QTest::newRow("record repeated") << u"5 twice"_s << Break::Reordered << 5LL << 6LL;
    // A line that is no record has no sequence, so 0 is expected.
    QTest::newRow("record replaced by text")
        << u"5 replaced by text"_s << Break::NotARecord << 0LL << 5LL;
    QTest::newRow("text inserted") << u"text after 5"_s << Break::NotARecord << 0LL << 6LL;
    QTest::newRow("empty line inserted")
        << u"empty line after 5"_s << Break::NotARecord << 0LL << 6LL;
    QTest::newRow("text at the end") << u"text at the end"_s << Break::NotARecord << 0LL << 11LL;
}

void TestHistoryCheck::checkHistory_tampered()
{
    QFETCH(QString, tamper);
    QFETCH(HistoryCheck::Break, found);
    QFETCH(qint64, sequence);
    QFETCH(qint64, line);
    const QList<QByteArray> lines = Tampered(m_lines, tamper);
    // Guards against a misspelt tamper name, which Tampered would return unchanged.
    if (tamper != u"nothing")
        QVERIFY(lines != m_lines);

    // JoinedLines ends every line with an LF, so no line here counts as torn.
    const HistoryCheck check = CheckHistory(JoinedLines(lines)).check;
    QVERIFY2(check.found == found, qPrintable(CheckSummary(check)));
    QCOMPARE(check.sequence, sequence);
    QCOMPARE(check.line, line);
    QCOMPARE(check.intact(), found == HistoryCheck::Break::None);
    // A reason is given exactly when a break is found.
    QCOMPARE(check.reason.isEmpty(), check.intact());
    QVERIFY(check.tornLines.isEmpty());
}

void TestHistoryCheck::checkHistory_lastLineCutOff_reportedApart()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QByteArray bytes = JoinedLines(m_lines.first(3));
    // The first 500 bytes of record 4 with no LF, as left by a write stopped part way.
    bytes += m_lines[3].first(500); // record 4 cut off by a power cut
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(bytes) == bytes.size());
    file.close();

    HistoryContents contents = CheckHistory(FileBytes(path));
    QVERIFY(contents.check.intact());
    QCOMPARE(contents.check.tornLines, QList<qint64>{4});
    QCOMPARE(contents.records.size(), 3);

    // The next record chains to record 3 on a line of its own.
    HistoryFile history(path);
    HistoryRecord record = SampleRecord(20);
    QVERIFY(history.append(record));
    contents = CheckHistory(FileBytes(path));
    QVERIFY2(contents.check.intact(), qPrintable(CheckSummary(contents.check)));
    QCOMPARE(contents.check.tornLines, QList<qint64>{4});
    QCOMPARE(contents.records.size(), 4);
    QCOMPARE(contents.records.last(), record);
}

void TestHistoryCheck::checkHistory_lineCutOff_nextRecordsStillChain_data()
{
    QTest::addColumn<QByteArray>("cut"); // what the write cut off left of record 4
    QTest::newRow("the start of a record") << m_lines[3].first(1000);
    QTest::newRow("one byte") << QByteArray("{");
    // A record complete but for its LF still counts as cut off.
    QTest::newRow("a whole record but its LF") << m_lines[3];
}

void TestHistoryCheck::checkHistory_lineCutOff_nextRecordsStillChain()
{
    QFETCH(QByteArray, cut);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Quenor.history"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray bytes = JoinedLines(m_lines.first(3)) + cut;
    QVERIFY(file.write(bytes) == bytes.size());
    file.close();

    HistoryFile history(path);
    QList<HistoryRecord> appended;
    // Records appended after the cut line; they must take sequences 4 to 6.
    for (int i = 20; i < 23; ++i) {
        HistoryRecord record = SampleRecord(i);
        QVERIFY(history.append(record));
        appended.append(record);
    }
    const HistoryContents contents = CheckHistory(FileBytes(path));
    QVERIFY2(contents.check.intact(), qPrintable(CheckSummary(contents.check)));
    QCOMPARE(contents.check.tornLines, QList<qint64>{4});
    QCOMPARE(contents.records.size(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(contents.records[i].sequence, i + 1);
    QCOMPARE(contents.records.last(3), appended);
}

void TestHistoryCheck::checkHistory_cutOffLineAndABreakAfterIt_breakFound()
{
    // A cut-off line passes only when the next record chains over it.
    QList<QByteArray> lines = m_lines;
    // Only 300 bytes of record 4 remain.
    lines[3] = lines[3].first(300);
    lines.removeAt(4); // record 5 gone: record 6 follows the cut-off record 4
    const HistoryCheck check = CheckHistory(JoinedLines(lines)).check;
    QCOMPARE(check.found, HistoryCheck::Break::Removed);
    QCOMPARE(check.sequence, 6);
    QCOMPARE(check.line, 5);
}

void TestHistoryCheck::checkHistory_brokenChain_laterRecordsStillListed()
{
    // Records after the break stay listed: nine records, the last with sequence 10.
    const HistoryContents contents = CheckHistory(JoinedLines(Tampered(m_lines, u"remove 5"_s)));
    QCOMPARE(contents.check.found, HistoryCheck::Break::Removed);
    QCOMPARE(contents.records.size(), SampleCount - 1);
    QCOMPARE(contents.records.last().sequence, SampleCount);
    QCOMPARE(contents.records.last(), *ParseHistoryLine(m_lines.last()));
}

void TestHistoryCheck::readHistory_missingFile_emptyAndIntact()
{
    QTemporaryDir dir;
    HistoryContents contents;
    // A record placed in contents beforehand must be cleared, so ReadHistory resets its output
    // even when the file is missing.
    contents.records.append(HistoryRecord());
    QString error;
    QVERIFY(ReadHistory(dir.filePath(u"Quenor.history"_s), contents, &error));
    QVERIFY(contents.records.isEmpty());
    QVERIFY(contents.check.intact());
    QVERIFY(contents.check.tornLines.isEmpty());
}

void TestHistoryCheck::readHistory_folder_saysWhy()
{
    QTemporaryDir dir;
    // A folder at the file's path makes the read fail.
    QVERIFY(QDir(dir.path()).mkdir(u"Quenor.history"_s));
    HistoryContents contents;
    QString error;
    QVERIFY(!ReadHistory(dir.filePath(u"Quenor.history"_s), contents, &error));
    QVERIFY(!error.isEmpty());
}

void TestHistoryCheck::checkSummary_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("summary");

    QTest::newRow("empty") << QByteArray() << u"intact"_s;
    QTest::newRow("intact") << JoinedLines(m_lines) << u"intact"_s;
    // A partial first key on the last line counts as a cut-off write, not a break.
    QTest::newRow("cut off at the end") << JoinedLines(m_lines.first(3)) + "{\"seq\""
                                        << u"intact; line 4 was cut off while it was written"_s;
    QTest::newRow("removed") << JoinedLines(Tampered(m_lines, u"remove 5"_s))
                             << u"broken at record 6 (line 5): record 5 is missing"_s;
    // Two missing records are given as a range.
    QTest::newRow("removed two") << JoinedLines(Tampered(m_lines, u"remove 5 and 6"_s))
                                 << u"broken at record 7 (line 5): records 5 to 6 are missing"_s;
    QTest::newRow("not a record") << JoinedLines(Tampered(m_lines, u"text after 5"_s))
                                  << u"broken at line 6: line 6 is no record"_s;
    QTest::newRow("content") << JoinedLines(Tampered(m_lines, u"content of 5"_s))
                             << u"broken at record 5 (line 5): the content of record 5 does not "
                                u"match its digest"_s;
}

void TestHistoryCheck::checkSummary()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, summary);
    QCOMPARE(CheckSummary(CheckHistory(bytes).check), summary);
}

QTEST_GUILESS_MAIN(TestHistoryCheck)
#include "tst_historycheck.moc"
