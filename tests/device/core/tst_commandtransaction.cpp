/*
 * Tests the command transaction byte by byte without a port. The data rows script what arrives and
 * when the reply timer expires, and exchange replays them, collecting every line the transaction
 * asks to send and the step at which received reports completion. Separate tests cover the resend
 * limit and its timeout result, a restart after a timeout, bytes arriving with no transaction
 * waiting, and abandoning. The hex formatting and parsing helpers that the memory commands rely on
 * are checked in the same suite.
 */
#include "device/core/CommandTransaction.h"
#include "device/core/HexText.h"

#include <QTest>

// A step of a scripted exchange: "R" + bytes received, or "T" for one expiry
// of the reply timer.
using Steps = QByteArrayList;

class TestCommandTransaction : public QObject
{
    Q_OBJECT

private slots:
    void exchange_data();
    void exchange();
    void silentInstrument_sixSendsThenTimeoutResult();
    void newTransaction_getsItsOwnResends();
    void bytesOutsideTransaction_updateReplyTextAndEndNothing();
    void abandon_endsAsUnanswered();

    void hexText_data();
    void hexText();
    void parseHexNumber_data();
    void parseHexNumber();
};

void TestCommandTransaction::exchange_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<int>("completingStep"); // -1: no step completes the reply
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArray>("replyText");

    // A read command framed as !125,2000 CR; a reply such as ?125,2000,05 completes it, and
    // replyText then holds it without the CR.
    const QByteArray read = "25,2000";
    // Every row without a timer step expects exactly this one send.
    const QByteArrayList once{"!125,2000\r"};

    QTest::newRow("reply and CR in one notification")
        << read << Steps{"R?125,2000,05\r"} << 0 << once << QByteArray("?125,2000,05");
    QTest::newRow("reply split across notifications")
        << read << Steps{"R?1", "R25,20", "R00,0", "R5", "R\r"} << 4 << once
        << QByteArray("?125,2000,05");
    // The CR inside the noise ends nothing because the text before it does not start as the reply;
    // the later ? drops the noise.
    QTest::newRow("noise before the reply is discarded by its ?")
        << read << Steps{"Rx#\r\n~", "R?125,2000,05\r"} << 1 << once << QByteArray("?125,2000,05");
    QTest::newRow("a second ? restarts the reply")
        << read << Steps{"R?125,20", "R?125,2000,05\r"} << 1 << once << QByteArray("?125,2000,05");
    // The echo's CR does not complete because the text begins with !, and the ? that follows
    // throws the echo away.
    QTest::newRow("echo of the request is stored, then discarded")
        << read << Steps{"R!125,2000\r", "R?125,2000,05\r"} << 1 << once
        << QByteArray("?125,2000,05");
    QTest::newRow("echo alone never completes")
        << read << Steps{"R!125,2000\r"} << -1 << once << QByteArray("!125,2000\r");
    // LF bytes are removed before any check, so the text still reads ?125,2000,05 and the CR in
    // the second notification completes it.
    QTest::newRow("LF anywhere is dropped") << read << Steps{"R\n?\n125,2\n000,05\n", "R\n\r\n"}
                                            << 1 << once << QByteArray("?125,2000,05");
    // Text that starts with ? but is the reply to a different command is kept whole, CR included,
    // and the transaction keeps waiting.
    QTest::newRow("reply to another command keeps its CR and waits")
        << QByteArray("F1") << Steps{"R?1F2,4173-528\r"} << -1 << QByteArrayList{"!1F1\r"}
        << QByteArray("?1F2,4173-528\r");
    QTest::newRow("prefix comparison is case-sensitive")
        << QByteArray("f1") << Steps{"R?1F1,4173-528\r"} << -1 << QByteArrayList{"!1f1\r"}
        << QByteArray("?1F1,4173-528\r");
    QTest::newRow("reply to an earlier command completes after a ?")
        << QByteArray("F1") << Steps{"R?1F2\r", "R?1F1,4173-528\r"} << 1 << QByteArrayList{"!1F1\r"}
        << QByteArray("?1F1,4173-528");
    // Each of the two timer expiries resends the same line, so there are three writes before the
    // reply at step 2 completes.
    QTest::newRow("reply after two resends")
        << read << Steps{"T", "T", "R?125,2000,05\r"} << 2
        << QByteArrayList{"!125,2000\r", "!125,2000\r", "!125,2000\r"}
        << QByteArray("?125,2000,05");
    // The resend throws away ?125,20; what arrives afterwards has no ? to start a reply, so 00,05
    // CR is kept and nothing completes.
    QTest::newRow("a resend clears the reply begun before it")
        << read << Steps{"R?125,20", "T", "R00,05\r"} << -1
        << QByteArrayList{"!125,2000\r", "!125,2000\r"} << QByteArray("00,05\r");
    // For command A the exact reply ?1A completes, while the next rows show that ?1AB does not,
    // although longer replies such as ?125,2000,05 do count for the read command.
    QTest::newRow("one-character command completes on its exact prefix")
        << QByteArray("A") << Steps{"R?1A\r"} << 0 << QByteArrayList{"!1A\r"} << QByteArray("?1A");
    QTest::newRow("one-character command ignores a longer reply")
        << QByteArray("A") << Steps{"R?1AB\r"} << -1 << QByteArrayList{"!1A\r"}
        << QByteArray("?1AB\r");
    // Trace: start sends once, the first five T steps each resend (six sends in all, with both
    // ?1AB replies ignored), and the sixth T sends nothing and ends the wait with ?1A followed by
    // eight zeros.
    QTest::newRow("one-character command times out on a longer reply")
        << QByteArray("A") << Steps{"R?1AB\r", "T", "R?1AB\r", "T", "T", "T", "T", "T"} << -1
        << QByteArrayList(6, "!1A\r") << QByteArray("?1A00000000");
    // An empty command still frames, and it completes on the bare ?1.
    QTest::newRow("empty command frames as !1 CR")
        << QByteArray() << Steps{"R?1\r"} << 0 << QByteArrayList{"!1\r"} << QByteArray("?1");
    // After the CR completes, the trailing LF is dropped and the new ? starts fresh text, so
    // replyText reports ?1x rather than the completed reply.
    QTest::newRow("bytes after the completing CR still count")
        << read << Steps{"R?125,2000,05\r\n?1x"} << 0 << once << QByteArray("?1x");
    // A second matching reply after completion returns false but still replaces replyText, with
    // its CR removed; the later tick sends nothing.
    QTest::newRow("late bytes after completion end nothing")
        << read << Steps{"R?125,2000,05\r", "R?125,2000,06\r", "T"} << 0 << once
        << QByteArray("?125,2000,06");
}

// Replays one row: T steps call tick and record any line it returns, and R steps pass the bytes
// after the R to received. A completion must happen at most once, only while waiting, and must
// leave the transaction not waiting for every later step.
void TestCommandTransaction::exchange()
{
    QFETCH(QByteArray, command);
    QFETCH(Steps, steps);
    QFETCH(int, completingStep);
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArray, replyText);

    CommandTransaction transaction;
    QByteArrayList written{transaction.start(command)};
    QVERIFY(transaction.isWaiting());
    QCOMPARE(transaction.replyPrefix(), CommandTransaction::replyPrefixOf(command));

    int completedAt = -1;
    for (int i = 0; i < steps.size(); ++i) {
        // Captured before the step because a completing step leaves the transaction no longer
        // waiting.
        const bool wasWaiting = transaction.isWaiting();
        if (steps[i] == "T") {
            const QByteArray line = transaction.tick();
            if (!line.isEmpty())
                written.append(line);
        } else if (transaction.received(steps[i].sliced(1))) {
            QVERIFY2(completedAt < 0, "completed twice");
            QVERIFY(wasWaiting);
            completedAt = i;
        }
        if (completedAt >= 0)
            QVERIFY(!transaction.isWaiting());
    }
    QCOMPARE(completedAt, completingStep);
    QCOMPARE(written, writes);
    QCOMPARE(transaction.replyText(), replyText);
}

// Runs the full resend cycle with no reply: each of the MaxResends ticks resends the start line
// and raises resendCount, and the next tick sends nothing and ends with the timeout result, here
// ?1, then 25, then eight zeros.
void TestCommandTransaction::silentInstrument_sixSendsThenTimeoutResult()
{
    CommandTransaction transaction;
    const QByteArray line = transaction.start("25,2000");
    QCOMPARE(line, QByteArray("!125,2000\r"));
    for (int resend = 1; resend <= CommandTransaction::MaxResends; ++resend) {
        QCOMPARE(transaction.tick(), line);
        QVERIFY(transaction.isWaiting());
        QCOMPARE(transaction.replyText(), QByteArray());
        QCOMPARE(transaction.resendCount(), resend);
    }
    QCOMPARE(transaction.tick(), QByteArray());
    QVERIFY(!transaction.isWaiting());
    QCOMPARE(transaction.replyText(), QByteArray("?12500000000"));
    QCOMPARE(transaction.replyText(), CommandTransaction::timeoutResult("25,2000"));
    // Further ticks after the timeout neither send nor change the reply.
    QCOMPARE(transaction.tick(), QByteArray());
    QCOMPARE(transaction.replyText(), QByteArray("?12500000000"));
}

// Six ticks time out the F1 transaction; starting again must reset the resend count and the reply
// text, so five more ticks still resend instead of hitting the old limit.
void TestCommandTransaction::newTransaction_getsItsOwnResends()
{
    CommandTransaction transaction;
    transaction.start("F1");
    for (int i = 0; i < 6; ++i)
        transaction.tick();
    QVERIFY(!transaction.isWaiting());

    QCOMPARE(transaction.start("26,2000,05"), QByteArray("!126,2000,05\r"));
    QCOMPARE(transaction.resendCount(), 0);
    QCOMPARE(transaction.replyText(), QByteArray());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(transaction.tick(), QByteArray("!126,2000,05\r"));
    QVERIFY(transaction.isWaiting());
    QVERIFY(transaction.received("?126,2000,05\r"));
    QCOMPARE(transaction.replyText(), QByteArray("?126,2000,05"));
}

// With nothing started, received never reports completion but still keeps reply text, with the ?
// dropping the noise before it. After a completion, a second reply likewise ends nothing and only
// replaces the text.
void TestCommandTransaction::bytesOutsideTransaction_updateReplyTextAndEndNothing()
{
    CommandTransaction transaction;
    QVERIFY(!transaction.received("noise\n?1F1,4173"));
    QCOMPARE(transaction.replyText(), QByteArray("?1F1,4173"));
    QCOMPARE(transaction.tick(), QByteArray());
    QVERIFY(!transaction.isWaiting());

    transaction.start("F1");
    QVERIFY(transaction.received("?1F1,4173-528\r"));
    QVERIFY(!transaction.received("?1F1,other\r"));
    QVERIFY(!transaction.isWaiting());
    QCOMPARE(transaction.replyText(), QByteArray("?1F1,other"));
}

// Abandoning mid-reply discards ?125,20 and leaves the same timeout result that a silent
// instrument produces.
void TestCommandTransaction::abandon_endsAsUnanswered()
{
    CommandTransaction transaction;
    transaction.start("25,2000");
    transaction.received("?125,20");
    transaction.abandon();
    QVERIFY(!transaction.isWaiting());
    QCOMPARE(transaction.replyText(), QByteArray("?12500000000"));
    QCOMPARE(transaction.tick(), QByteArray());

    // Without a waiting transaction it changes nothing.
    transaction.received("?1F1,x");
    transaction.abandon();
    QCOMPARE(transaction.replyText(), QByteArray("?1F1,x"));
}

// Hex2, Hex4 and Hex8 write upper-case digits padded to their width and keep only the low 8, 16 or
// 32 bits, so 300 (0x12C) gives 2C and negatives come out in two's complement, -2 as FFFE.
void TestCommandTransaction::hexText_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("Hex2 pads") << 2 << qint64(5) << QByteArray("05");
    QTest::newRow("Hex2 zero") << 2 << qint64(0) << QByteArray("00");
    QTest::newRow("Hex2 keeps the low byte") << 2 << qint64(300) << QByteArray("2C");
    QTest::newRow("Hex2 of -1") << 2 << qint64(-1) << QByteArray("FF");
    QTest::newRow("Hex2 upper case") << 2 << qint64(0xab) << QByteArray("AB");
    QTest::newRow("Hex4 8192") << 4 << qint64(8192) << QByteArray("2000");
    QTest::newRow("Hex4 pads") << 4 << qint64(0x1F) << QByteArray("001F");
    QTest::newRow("Hex4 keeps 16 bits") << 4 << qint64(0x12345) << QByteArray("2345");
    QTest::newRow("Hex4 of -2") << 4 << qint64(-2) << QByteArray("FFFE");
    QTest::newRow("Hex8 255") << 8 << qint64(255) << QByteArray("000000FF");
    QTest::newRow("Hex8 of -1") << 8 << qint64(-1) << QByteArray("FFFFFFFF");
    QTest::newRow("Hex8 of int min")
        << 8 << qint64(std::numeric_limits<qint32>::min()) << QByteArray("80000000");
    QTest::newRow("Hex8 keeps 32 bits") << 8 << qint64(0x1DEADBEEF) << QByteArray("DEADBEEF");
}

void TestCommandTransaction::hexText()
{
    QFETCH(int, digits);
    QFETCH(qint64, value);
    QFETCH(QByteArray, text);
    // Any width other than 2 or 4 goes to Hex8.
    const QByteArray result = digits == 2 ? Hex2(value) : digits == 4 ? Hex4(value) : Hex8(value);
    QCOMPARE(result, text);
}

// Accepted: hex digits of either case, with any number of leading zeros, up to 0x7FFFFFFF.
// Rejected: an empty text, a space, a CR, a sign, a prefix, a non-hex digit, or a value of
// 0x80000000 or more.
void TestCommandTransaction::parseHexNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");

    QTest::newRow("two digits") << QByteArray("05") << true << 5;
    QTest::newRow("upper case") << QByteArray("FF") << true << 255;
    QTest::newRow("lower case") << QByteArray("ff") << true << 255;
    QTest::newRow("one digit") << QByteArray("A") << true << 10;
    QTest::newRow("more than a byte") << QByteArray("1FF") << true << 511;
    QTest::newRow("many leading zeros") << QByteArray("0000000000000000FF") << true << 255;
    QTest::newRow("largest") << QByteArray("7FFFFFFF") << true << 0x7FFFFFFF;
    QTest::newRow("beyond 31 bits") << QByteArray("80000000") << false << 0;
    QTest::newRow("overlong") << QByteArray("123456789ABCDEF0123456789") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("garbage digit") << QByteArray("1G") << false << 0;
    QTest::newRow("leading space") << QByteArray(" 5") << false << 0;
    QTest::newRow("trailing CR") << QByteArray("05\r") << false << 0;
    QTest::newRow("sign") << QByteArray("-1") << false << 0;
    QTest::newRow("prefix") << QByteArray("&H5") << false << 0;
}

void TestCommandTransaction::parseHexNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // A sentinel the parser must leave untouched when it fails.
    int parsed = -12345;
    QCOMPARE(ParseHexNumber(text, parsed), ok);
    QCOMPARE(parsed, ok ? value : -12345);
}

QTEST_GUILESS_MAIN(TestCommandTransaction)
#include "tst_commandtransaction.moc"
