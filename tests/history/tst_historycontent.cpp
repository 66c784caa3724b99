/*
 * Tests how programs, reagent names and operations become history content with SHA-256 digests,
 * and how a history record becomes one JSON line and is parsed back. Program content is compared
 * byte for byte with the section WriteProgramSection writes to a temporary store file. Each
 * data-driven slot has a _data function that builds rows and a test that fetches them. Round-trip
 * rows expect back what went in, or a stated normalised form. Rejection rows change one part of
 * known-good output and expect no record.
 */
#include "FileBytes.h"
#include "HistorySamples.h"
#include "history/HistoryLine.h"
#include "store/StoreFile.h"
#include "store/Win1252.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// QTest columns can only hold registered metatypes, so addColumn<HistoryRecord> needs this
// declaration to compile.
Q_DECLARE_METATYPE(HistoryRecord)

namespace {

// QByteArray::toHex gives lowercase digits, so the result is 64 lowercase hex characters, the form
// every digest comparison here expects.
QString Sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A record with every field set, as a file would hold it.
HistoryRecord FullRecord()
{
    // Starts from the real program builder, so kind, number, content and digest come from there;
    // the remaining fields are then set by hand so the line tests cover them.
    HistoryRecord record = ProgramHistoryRecord(HistoryOperation::Send, 5, SampleProgram(5));
    record.sequence = 42;
    // Milliseconds; the last three digits reappear as the .589 fraction in the line's time text.
    record.time = 1741944413589; // 2025-03-14T09:26:53.589Z
    // Seconds east of UTC; 3600 shifts the shown local time one hour later than the stored UTC
    // text, as historyLine_knownLine checks.
    record.utcOffset = 3600;
    record.user = u"lab-user"_s;
    record.outcome = HistoryOutcome::Failed;
    // The parser rejects an "at" of 0, so a failing byte is counted from 1.
    record.failedAt = 37;
    record.reason = u"no reply"_s;
    // Any 64-digit lowercase hex string will do here; the parser rejects one that is shorter or in
    // upper case.
    record.previousDigest = Sha256("the line before");
    return record;
}

} // namespace

// What a record holds of a program or a name, its digest, the program or name
// back from it, and the record as one line of the file.
class TestHistoryContent : public QObject
{
    Q_OBJECT

private slots:
    void programContent_isTheSectionQuenorIniHolds();
    void programContent_roundTrip_data();
    void programContent_roundTrip();
    void programFromContent_invalid_givesNoRecord_data();
    void programFromContent_invalid_givesNoRecord();
    void nameContent_digestOfTheThirteenBytes_data();
    void nameContent_digestOfTheThirteenBytes();
    void nameFromContent_data();
    void nameFromContent();
    void operationContent_oneLinePerItem();
    void shortDigest_firstSixteenDigits();

    void historyLine_roundTrip_data();
    void historyLine_roundTrip();
    void historyLine_knownLine();
    void parseHistoryLine_changedKey_noRecord_data();
    void parseHistoryLine_changedKey_noRecord();
    void parseHistoryLine_brokenLine_noRecord_data();
    void parseHistoryLine_brokenLine_noRecord();
};

void TestHistoryContent::programContent_isTheSectionQuenorIniHolds()
{
    ProgramStore store;
    store.Programs[7] = SampleProgram(7);
    // Bytes above 0x7F check that content text decodes Windows-1252 and encodes back to the same
    // bytes; the 10 bytes are padded with 3 spaces to 13.
    store.Programs[7].Name = FitName("Xyl\xE8ne \x80 7", false); // è and € in Windows-1252
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Quenor.ini"_s);
    QVERIFY(WriteProgramSection(store, 7, path, true));

    const QByteArray file = FileBytes(path);
    // The section follows the header with CR LF, so content must use CR LF line ends to equal the
    // file bytes exactly.
    const QByteArray header = "[Program07]\r\n";
    QVERIFY(file.startsWith(header));
    const QByteArray section = file.sliced(header.size());

    const QString content = ProgramContent(store.Programs[7]);
    QCOMPARE(ToWin1252(content), section);
    // The invalid-content rows rely on this same count of 147 lines.
    QCOMPARE(ContentLines(content).size(), 147);
    // The trailing three spaces are the padding of the 10-byte name to 13.
    QCOMPARE(ContentLines(content).first(), u"Name=Xyl\u00E8ne \u20AC 7   "_s);
    // Both digests equal the hash of the file's Windows-1252 bytes, not of UTF-8 text.
    QCOMPARE(ProgramDigest(store.Programs[7]), Sha256(section));
    QCOMPARE(ContentDigest(content), Sha256(section));
}

void TestHistoryContent::programContent_roundTrip_data()
{
    QTest::addColumn<ProgramRecord>("program");
    // What ProgramFromContent must return; it differs from program only where the content
    // normalises a field.
    QTest::addColumn<ProgramRecord>("restored");

    const ProgramRecord em = SampleProgram(3);
    QTest::newRow("EM") << em << em;
    // An LM program keeps what its record holds in vials 13 to 24, as Quenor.ini does.
    const ProgramRecord lm = SampleProgram(4, true);
    QTest::newRow("LM, tail kept") << lm << lm;
    const ProgramRecord unnamed = ProgramRecord::empty();
    QTest::newRow("unnamed") << unnamed << unnamed;

    ProgramRecord extreme = SampleProgram(5);
    // Both qint32 limits must survive the trip through decimal text.
    extreme.Duration = std::numeric_limits<qint32>::min();
    extreme.Vials[1].Temp = std::numeric_limits<qint32>::max();
    extreme.Vials[24].Reagent = -1;
    // The explicit length keeps the embedded NUL; the one-argument constructor would stop at it.
    extreme.Name =
        QByteArray("  \x00\x81\x9D\xFFname\r\n\"x", 13); // lead spaces, NUL, undefined bytes
    QTest::newRow("extreme values and bytes") << extreme << extreme;

    ProgramRecord typeTwo = SampleProgram(6);
    typeTwo.Type = 2; // recorded as EM, as the store file writes it
    ProgramRecord typeOne = typeTwo;
    typeOne.Type = 1;
    // Type 2 comes back as 1, and the digest check below still passes because both write the same
    // content.
    QTest::newRow("type byte 2 is EM") << typeTwo << typeOne;

    ProgramRecord shortName = SampleProgram(8);
    // "Short" is 5 bytes; content pads it to 13, so the fitted name, not the 5 bytes, comes back.
    shortName.Name = "Short";
    ProgramRecord fitted = shortName;
    fitted.Name = FitName("Short", false);
    QTest::newRow("name fitted to 13") << shortName << fitted;
}

void TestHistoryContent::programContent_roundTrip()
{
    QFETCH(ProgramRecord, program);
    QFETCH(ProgramRecord, restored);
    const std::optional<ProgramRecord> back = ProgramFromContent(ProgramContent(program));
    QVERIFY(back);
    QCOMPARE(*back, restored);
    // The digest is taken over content, so records that write the same content share a digest even
    // when a field differs.
    QCOMPARE(ProgramDigest(*back), ProgramDigest(program));
}

void TestHistoryContent::programFromContent_invalid_givesNoRecord_data()
{
    QTest::addColumn<QString>("content");

    // Every row changes one thing in this parsed-good content, so a rejection can only come from
    // that change.
    const QString good = ProgramContent(SampleProgram(9));
    QVERIFY(ProgramFromContent(good));
    const QStringList lines = ContentLines(good);
    QCOMPARE(lines.size(), 147);
    const auto joined = [](const QStringList &changed) {
        // Puts CR LF after every line, including the last, as ProgramContent does.
        return changed.join(u"\r\n"_s) + u"\r\n"_s;
    };
    const auto with = [&](qsizetype index, const QString &line) {
        QStringList changed = lines;
        changed[index] = line;
        return joined(changed);
    };

    QTest::newRow("empty") << QString();
    // Drops the last of the 147 lines.
    QTest::newRow("a line missing") << joined(lines.first(146));
    QTest::newRow("an extra line") << good + u"Extra=1\r\n"_s;
    // The count stays 147; only the repeated key makes it invalid.
    QTest::newRow("a key twice") << with(146, lines[145]);
    QTest::newRow("two keys swapped") << [&] {
        QStringList changed = lines;
        // Every key is still present once, so this row shows that key order is checked.
        changed.swapItemsAt(3, 4);
        return joined(changed);
    }();
    QTest::newRow("a line without =") << with(5, u"V01Pause"_s);
    QTest::newRow("key in other case") << with(3, u"v01reagent=5"_s);
    // The name must be exactly 13 characters; 12 and 14 both fail.
    QTest::newRow("name of 12") << with(0, u"Name=123456789012"_s);
    QTest::newRow("name of 14") << with(0, u"Name=12345678901234"_s);
    QTest::newRow("name outside Windows-1252") << with(0, u"Name=\u03A9bcdefghijklm"_s);
    QTest::newRow("duration with a fraction") << with(1, u"Duration=1.5"_s);
    // One past the qint32 maximum.
    QTest::newRow("duration beyond 32 bits") << with(1, u"Duration=2147483648"_s);
    QTest::newRow("type in lower case") << with(2, u"Type=em"_s);
    QTest::newRow("type as a number") << with(2, u"Type=1"_s);
    QTest::newRow("empty step value") << with(8, u"V01Temp="_s);
    QTest::newRow("step value with a space") << with(8, u"V01Temp= 5"_s);
    // Removes only the final CR LF.
    QTest::newRow("no line end at the end") << good.chopped(2);
    QTest::newRow("LF line ends") << lines.join(u'\n') + u'\n';
}

void TestHistoryContent::programFromContent_invalid_givesNoRecord()
{
    QFETCH(QString, content);
    QVERIFY(!ProgramFromContent(content));
}

void TestHistoryContent::nameContent_digestOfTheThirteenBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");

    // 6 bytes plus 7 spaces make 13.
    QTest::newRow("padded") << QByteArray("Xylene") << QByteArray("Xylene       ");
    // The 16 bytes are cut to the first 13, keeping the space after "Formaldehyde".
    QTest::newRow("cut") << QByteArray("Formaldehyde 10%") << QByteArray("Formaldehyde ");
    // An empty name becomes 13 spaces and is still hashed.
    QTest::newRow("blank") << QByteArray() << QByteArray(13, ' ');
    QTest::newRow("Windows-1252") << QByteArray("\xC4thanol \x80\x81\x9F") // Ä, €, undefined, Ÿ
                                  << QByteArray("\xC4thanol \x80\x81\x9F  ");
}

void TestHistoryContent::nameContent_digestOfTheThirteenBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    // The content is the 13 padded bytes read as Windows-1252, and the digest is taken over those
    // bytes.
    QCOMPARE(NameContent(name), FromWin1252(bytes));
    QCOMPARE(NameDigest(name), Sha256(bytes));
    const HistoryRecord record = NameHistoryRecord(HistoryOperation::Read, 7, name);
    // A name read is recorded as a reagent under the given number.
    QCOMPARE(record.kind, HistoryItemKind::Reagent);
    QCOMPARE(record.number, 7);
    QCOMPARE(record.name, FromWin1252(FitName(bytes, true)));
    QCOMPARE(record.contentDigest, Sha256(bytes));
}

void TestHistoryContent::nameFromContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("13 characters")
        << u"\u00C4thanol 96%  "_s << true << QByteArray("\xC4thanol 96%  ");
    QTest::newRow("line breaks in it")
        << u"a\r\nb\r\nc      "_s << true << QByteArray("a\r\nb\r\nc      ");
    QTest::newRow("12 characters") << u"Ethanol 96% "_s << false << QByteArray();
    QTest::newRow("14 characters") << u"Ethanol 96%   "_s << false << QByteArray();
    QTest::newRow("outside Windows-1252") << u"Ethanol \u03A9    "_s << false << QByteArray();
    QTest::newRow("none") << QString() << false << QByteArray();
}

void TestHistoryContent::nameFromContent()
{
    QFETCH(QString, content);
    QFETCH(bool, valid);
    QFETCH(QByteArray, name);
    // Gives the 13 Windows-1252 bytes, or nothing when the text is not exactly 13 encodable
    // characters.
    const std::optional<QByteArray> back = NameFromContent(content);
    QCOMPARE(back.has_value(), valid);
    if (valid)
        QCOMPARE(*back, name);
}

void TestHistoryContent::operationContent_oneLinePerItem()
{
    const QString program = ProgramDigest(SampleProgram(5));
    const QString name = NameDigest("Xylene");
    const QStringList items = {ItemLine(HistoryItemKind::Program, 5, program),
                               ItemLine(HistoryItemKind::Reagent, 7, name)};
    // Programs are numbered with two digits and reagents with three, each followed by = and the
    // full digest.
    QCOMPARE(items, (QStringList{u"Program05="_s + program, u"R007="_s + name}));

    const HistoryRecord record = OperationHistoryRecord(HistoryOperation::Print, items);
    QCOMPARE(record.kind, HistoryItemKind::Operation);
    QCOMPARE(record.number, 0);
    // Each item line ends in CR LF, and the digest is taken over these Latin-1 bytes.
    const QByteArray canonical =
        "Program05=" + program.toLatin1() + "\r\nR007=" + name.toLatin1() + "\r\n";
    QCOMPARE(record.content, QString::fromLatin1(canonical));
    QCOMPARE(record.contentDigest, Sha256(canonical));
    QCOMPARE(ContentLines(record.content), items);
    // With no items the digest is empty, not the hash of empty text.
    QCOMPARE(OperationHistoryRecord(HistoryOperation::Print, {}).contentDigest, QString());
}

void TestHistoryContent::shortDigest_firstSixteenDigits()
{
    const QString digest = Sha256("abc");
    // The well-known SHA-256 of "abc" pins the hash and hex form.
    QCOMPARE(digest, u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    // Keeps the first 16 hex digits, the same prefix the CSV Digest column shows.
    QCOMPARE(ShortDigest(digest), u"ba7816bf8f01cfea"_s);
}

void TestHistoryContent::historyLine_roundTrip_data()
{
    QTest::addColumn<HistoryRecord>("record");

    const HistoryRecord full = FullRecord();
    QTest::newRow("program, failed at a byte") << full;

    // The length of 10 keeps the NUL; the quote, backslash, LF, NUL and high bytes must all be
    // escaped in JSON and restored.
    HistoryRecord name =
        NameHistoryRecord(HistoryOperation::Read, 200, QByteArray("a\"b\\c\nd\x00\x81\xFF", 10));
    name.sequence = 1;
    // A negative time is accepted.
    name.time = -1; // before 1970: still a time
    // Minus three and a half hours.
    name.utcOffset = -12600;
    // A character outside the Basic Multilingual Plane checks that surrogate pairs survive.
    name.user = u"J\u00FCrgen \U0001F600"_s;
    name.previousDigest = FirstPreviousDigest();
    QTest::newRow("reagent, characters to escape") << name;

    ProgramRecord brokenName = SampleProgram(6);
    // CR LF inside the name puts extra line breaks into the content; the record must still come
    // back whole.
    brokenName.Name = QByteArray("ab\r\ncd\r\n\x00\x81  xy", 13);
    HistoryRecord program = full;
    program.content = ProgramContent(brokenName);
    // The content changed, so the digest is recomputed to keep the record consistent.
    program.contentDigest = ContentDigest(program.content);
    QTest::newRow("program, line breaks in its name") << program;

    HistoryRecord operation = OperationHistoryRecord(
        HistoryOperation::ReadAll, {ItemLine(HistoryItemKind::Program, 99, full.contentDigest)});
    operation.sequence = 7;
    operation.time = 1741944413000;
    operation.outcome = HistoryOutcome::Cancelled;
    operation.previousDigest = full.contentDigest;
    QTest::newRow("operation, cancelled") << operation;

    HistoryRecord empty = operation;
    empty.content.clear();
    empty.contentDigest.clear();
    empty.outcome = HistoryOutcome::NotSaved;
    empty.reason = u"the disk is full"_s;
    QTest::newRow("no content, not saved") << empty;

    // These operations join Send, Read and ReadAll from the rows above, so each operation text is
    // parsed back.
    for (HistoryOperation op :
         {HistoryOperation::Import, HistoryOperation::Export, HistoryOperation::SendAll,
          HistoryOperation::SendChanged, HistoryOperation::Print, HistoryOperation::Compare,
          HistoryOperation::Restore, HistoryOperation::Take}) {
        HistoryRecord other = full;
        other.operation = op;
        QTest::newRow(qPrintable(u"operation "_s + OperationText(op))) << other;
    }
}

void TestHistoryContent::historyLine_roundTrip()
{
    QFETCH(HistoryRecord, record);
    const QByteArray line = HistoryLine(record);
    // A record must stay one line of the file, so line breaks in its fields are escaped, never
    // written raw.
    QVERIFY(!line.contains('\n'));
    QVERIFY(!line.contains('\r'));
    const std::optional<HistoryRecord> parsed = ParseHistoryLine(line);
    QVERIFY(parsed);
    QCOMPARE(*parsed, record);
}

void TestHistoryContent::historyLine_knownLine()
{
    // The format as a reader without the code sees it.
    HistoryRecord record = NameHistoryRecord(HistoryOperation::ReadAll, 7, "Xylene");
    record.sequence = 3;
    record.time = 1741944413589;
    record.utcOffset = 3600;
    record.user = u"lab"_s;
    record.previousDigest = FirstPreviousDigest();
    // The digest is over the name padded to 13 bytes.
    const QByteArray digest = Sha256("Xylene       ").toLatin1();
    // Keys are in alphabetical order in compact JSON; a name's content is a plain string, and the
    // time is UTC with milliseconds and Z.
    QCOMPARE(HistoryLine(record),
             "{\"c\":\"Xylene       \",\"kind\":\"reagent\",\"n\":7,\"name\":\"Xylene\","
             "\"o\":\"done\",\"op\":\"read all\",\"prev\":\"" +
                 QByteArray(64, '0') + "\",\"seq\":3,\"sha\":\"" + digest +
                 "\",\"t\":\"2025-03-14T09:26:53.589Z\",\"tz\":3600,\"user\":\"lab\"}");
    // Adding tz of 3600 seconds turns 09:26:53 UTC into 10:26:53, and the milliseconds are
    // dropped.
    QCOMPARE(RecordTimeText(record), u"2025-03-14 10:26:53"_s);
}

void TestHistoryContent::parseHistoryLine_changedKey_noRecord_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value"); // undefined: the key is left out

    // An undefined value marks a row that removes the key rather than changing it.
    const QJsonValue none(QJsonValue::Undefined);
    for (const QString &key : {u"seq"_s, u"t"_s, u"tz"_s, u"user"_s, u"op"_s, u"kind"_s, u"n"_s,
                               u"name"_s, u"o"_s, u"prev"_s, u"sha"_s, u"c"_s})
        QTest::newRow(qPrintable(key + u" missing"_s)) << key << none;
    // The sequence must be a positive whole number stored as a JSON number.
    QTest::newRow("seq 0") << u"seq"_s << QJsonValue(0);
    QTest::newRow("seq 1.5") << u"seq"_s << QJsonValue(1.5);
    QTest::newRow("seq as text") << u"seq"_s << QJsonValue(u"42"_s);
    QTest::newRow("time without Z") << u"t"_s << QJsonValue(u"2025-03-14T09:26:53.589"_s);
    QTest::newRow("time no time") << u"t"_s << QJsonValue(u"yesterday Z"_s);
    // One second more than a day.
    QTest::newRow("offset of a day") << u"tz"_s << QJsonValue(86401);
    QTest::newRow("unknown operation") << u"op"_s << QJsonValue(u"send some"_s);
    QTest::newRow("operation in other case") << u"op"_s << QJsonValue(u"Send"_s);
    QTest::newRow("unknown kind") << u"kind"_s << QJsonValue(u"vial"_s);
    QTest::newRow("unknown outcome") << u"o"_s << QJsonValue(u"partly"_s);
    // Program numbers outside 1 to 99 are rejected.
    QTest::newRow("program 0") << u"n"_s << QJsonValue(0);
    QTest::newRow("program 100") << u"n"_s << QJsonValue(100);
    QTest::newRow("byte 0") << u"at"_s << QJsonValue(0);
    QTest::newRow("reason as number") << u"why"_s << QJsonValue(3);
    // prev must be 64 lowercase hex digits.
    QTest::newRow("prev too short") << u"prev"_s << QJsonValue(u"00"_s);
    QTest::newRow("prev in upper case") << u"prev"_s << QJsonValue(QString(64, u'A'));
    QTest::newRow("sha not hexadecimal") << u"sha"_s << QJsonValue(QString(64, u'g'));
    // A program's content is an array of strings.
    QTest::newRow("content line a number") << u"c"_s << QJsonValue(QJsonArray{u"Name=x"_s, 2});
    QTest::newRow("content a number") << u"c"_s << QJsonValue(3);
}

void TestHistoryContent::parseHistoryLine_changedKey_noRecord()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    const QByteArray good = HistoryLine(FullRecord());
    QJsonObject object = QJsonDocument::fromJson(good).object();
    // The base line is first checked to parse after a JSON round trip, so the failure below comes
    // only from the one key.
    QVERIFY(ParseHistoryLine(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    QVERIFY(!ParseHistoryLine(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void TestHistoryContent::parseHistoryLine_brokenLine_noRecord_data()
{
    QTest::addColumn<QByteArray>("line");

    const QByteArray good = HistoryLine(FullRecord());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a record");
    QTest::newRow("array") << QByteArray("[1,2,3]");
    // Half of the line leaves the JSON unclosed.
    QTest::newRow("cut off") << good.first(good.size() / 2);
    QTest::newRow("garbage after it") << good + "x";
    // A second object after the first is rejected rather than ignored.
    QTest::newRow("two records") << good + good;
    // No whitespace is allowed before the object.
    QTest::newRow("leading space") << ' ' + good;

    HistoryRecord name = NameHistoryRecord(HistoryOperation::Read, 7, "Xylene");
    name.previousDigest = FirstPreviousDigest();
    name.sequence = 1;
    HistoryRecord reagent201 = name;
    // 200 round-trips above; 201 is past the reagent range.
    reagent201.number = 201;
    QTest::newRow("reagent 201") << HistoryLine(reagent201);
    HistoryRecord operationNumbered = OperationHistoryRecord(HistoryOperation::Print, {});
    operationNumbered.sequence = 1;
    operationNumbered.previousDigest = FirstPreviousDigest();
    // Operation records must carry number 0.
    operationNumbered.number = 1;
    QTest::newRow("operation with a number") << HistoryLine(operationNumbered);
}

void TestHistoryContent::parseHistoryLine_brokenLine_noRecord()
{
    QFETCH(QByteArray, line);
    QVERIFY(!ParseHistoryLine(line));
}

// Builds main with a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestHistoryContent)
#include "tst_historycontent.moc"
