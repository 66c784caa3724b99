#include "HistorySamples.h"
#include "history/HistoryCsv.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A small RFC 4180 reader: rows of fields from CSV text whose lines end in CR
// LF; false when the text is not well formed (a quote in an unquoted field,
// text after a closing quote, a quote left open, a line not ended by CR LF).
bool ReadCsv(const QString &text, QList<QStringList> &rows)
{
    QStringList row;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the current field was quoted and is closed
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
        } else if (c == u',') {
            row.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == u'\r') {
            if (i + 1 >= text.size() || text[i + 1] != u'\n')
                return false;
            ++i;
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            wasQuoted = false;
        } else if (c == u'"') {
            if (!field.isEmpty() || wasQuoted)
                return false;
            quoted = true;
        } else if (c == u'\n' || wasQuoted) {
            return false;
        } else {
            field += c;
        }
    }
    return !quoted && row.isEmpty() && field.isEmpty();
}

} // namespace

// The shown records as a CSV file a spreadsheet opens.
class TestHistoryCsv : public QObject
{
    Q_OBJECT

private slots:
    void historyCsv_roundTripsThroughACsvReader();
    void historyCsv_noRecords_headerOnly();
    void historyCsv_formulaLikeField_keptAsText_data();
    void historyCsv_formulaLikeField_keptAsText();
};

void TestHistoryCsv::historyCsv_roundTripsThroughACsvReader()
{
    // A name with a comma, a quote and a character outside ASCII.
    HistoryRecord program = ProgramHistoryRecord(HistoryOperation::Send, 5, SampleProgram(5));
    program.name = u"\u00C4thanol, \"96\""_s;
    program.time = 1741944413589; // 2025-03-14T09:26:53.589Z
    program.utcOffset = 3600;
    program.user = u"J\u00FCrgen"_s;
    program.outcome = HistoryOutcome::Failed;
    program.failedAt = 37;
    program.reason = u"no reply,\r\nthe port \"COM3\" went away"_s;

    HistoryRecord name = NameHistoryRecord(HistoryOperation::ReadAll, 7, "Xylene");
    name.time = 1741944413589;
    name.utcOffset = -12600; // 05:56:53 at UTC-03:30
    name.user = u"lab"_s;

    HistoryRecord operation = OperationHistoryRecord(HistoryOperation::Print, {});
    operation.time = 0;
    operation.user = u"lab"_s;
    operation.outcome = HistoryOutcome::Cancelled;

    const QByteArray csv = HistoryCsv({program, name, operation});
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    QVERIFY(csv.endsWith("\r\n"));
    QList<QStringList> rows;
    QVERIFY(ReadCsv(QString::fromUtf8(csv.sliced(3)), rows));

    const QList<QStringList> expected = {
        {u"Time"_s, u"User"_s, u"Operation"_s, u"Item"_s, u"Name"_s, u"Outcome"_s, u"Digest"_s},
        {u"2025-03-14 10:26:53"_s, u"J\u00FCrgen"_s, u"send"_s, u"Program 05"_s,
         u"\u00C4thanol, \"96\""_s,
         u"failed at byte 37: no reply,\r\nthe port \"COM3\" went away"_s,
         program.contentDigest.left(16)},
        {u"2025-03-14 05:56:53"_s, u"lab"_s, u"read all"_s, u"Reagent 007"_s, u"Xylene"_s,
         u"done"_s, name.contentDigest.left(16)},
        {u"1970-01-01 00:00:00"_s, u"lab"_s, u"print"_s, QString(), QString(), u"cancelled"_s,
         QString()},
    };
    QCOMPARE(rows, expected);
}

void TestHistoryCsv::historyCsv_noRecords_headerOnly()
{
    QCOMPARE(HistoryCsv({}),
             QByteArray("\xEF\xBB\xBFTime,User,Operation,Item,Name,Outcome,Digest\r\n"));
}

void TestHistoryCsv::historyCsv_formulaLikeField_keptAsText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("field"); // as a CSV reader reads it back
    QTest::newRow("=") << u"=1+2"_s << u"'=1+2"_s;
    QTest::newRow("= with quotes and a comma")
        << u"=HYPERLINK(\"x\",\"y\")"_s << u"'=HYPERLINK(\"x\",\"y\")"_s;
    QTest::newRow("+") << u"+31 20"_s << u"'+31 20"_s;
    QTest::newRow("-") << u"-80 Freezer"_s << u"'-80 Freezer"_s;
    QTest::newRow("@") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
    QTest::newRow("tab") << u"\tXylene"_s << u"'\tXylene"_s;
    QTest::newRow("CR") << u"\rXylene"_s << u"'\rXylene"_s;
    QTest::newRow("= inside") << u"Xylene = 2"_s << u"Xylene = 2"_s;
    QTest::newRow("' first") << u"'Xylene"_s << u"'Xylene"_s;
}

void TestHistoryCsv::historyCsv_formulaLikeField_keptAsText()
{
    QFETCH(QString, name);
    QFETCH(QString, field);
    HistoryRecord record = NameHistoryRecord(HistoryOperation::Import, 9, "Formula");
    record.name = name;
    record.user = name;
    QList<QStringList> rows;
    QVERIFY(ReadCsv(QString::fromUtf8(HistoryCsv({record}).sliced(3)), rows));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][1], field); // the user
    QCOMPARE(rows[1][4], field); // the name
}

QTEST_GUILESS_MAIN(TestHistoryCsv)
#include "tst_historycsv.moc"
