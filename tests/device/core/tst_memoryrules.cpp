/*
 * Tests the read and write rules that sit on top of single transactions. A scripted instrument
 * answers each command with the next canned reply text, or with the timeout result once the script
 * runs out, and records every command. Each row can then check how many attempts ReadMemory or
 * WriteMemory made, what value came back and whether a reply confirmed it. The command formats and
 * the check for the instrument's identity reply are covered as well.
 */
#include "device/core/CommandTransaction.h"
#include "device/core/DeviceIdentity.h"
#include "device/core/MemoryRules.h"

#include <QTest>

namespace {

// Answers each transaction with the next scripted reply; once the script is
// used up the instrument is silent and every transaction times out.
struct ScriptedInstrument
{
    // Reply texts in the order they are handed out; an empty one stands for the port being gone,
    // which stops further attempts.
    QByteArrayList replies;
    // Every command passed in, in order, so a test can count the attempts.
    QByteArrayList commands;

    RunCommand run()
    {
        return [this](const QByteArray &command) {
            commands.append(command);
            // Once the replies run out, each command gets the same text that a timed-out
            // transaction leaves.
            return replies.isEmpty() ? CommandTransaction::timeoutResult(command)
                                     : replies.takeFirst();
        };
    }
};

} // namespace

class TestMemoryRules : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void readMemory_data();
    void readMemory();
    void writeMemory_data();
    void writeMemory();
    void identity_data();
    void identity();
};

// In these rows a read is accepted only when the reply is ?125, the four-digit address, a comma,
// and a value that parses to at most FF. Any other reply is retried, up to five transactions.
void TestMemoryRules::readMemory_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArrayList>("replies");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("first reply accepted")
        << 0x2000 << QByteArrayList{"?125,2000,05"} << 5 << 1 << true;
    QTest::newRow("byte value 00 confirmed")
        << 0x2000 << QByteArrayList{"?125,2000,00"} << 0 << 1 << true;
    QTest::newRow("byte value FF confirmed")
        << 0x2000 << QByteArrayList{"?125,2000,FF"} << 0xFF << 1 << true;
    // The value 100 parses but exceeds a byte, so the read is retried; the four timeout results
    // that follow leave 0 as the value.
    QTest::newRow("byte value 100 is beyond a byte: retried, then silence")
        << 0x2000 << QByteArrayList{"?125,2000,100"} << 0 << 5 << false;
    QTest::newRow("lower-case value")
        << 0x2000 << QByteArrayList{"?125,2000,fe"} << 0xFE << 1 << true;
    QTest::newRow("wrong echo repeated")
        << 0x2000 << QByteArrayList{"?125,2001,07", "?125,2000,05"} << 5 << 2 << true;
    QTest::newRow("right echo at the fourth attempt")
        << 0x1234 << QByteArrayList{"?125,1235,01", "?125,0000,02", "?125,FFFF,03", "?125,1234,04"}
        << 4 << 4 << true;
    // Values from replies with the wrong address are still kept: after 04, the unparsable zz
    // leaves 4 as the result, unconfirmed.
    QTest::newRow("never accepted: last parsable value")
        << 0x2000
        << QByteArrayList{"?125,2001,01", "?125,2001,02", "?125,2001,03", "?125,2001,04",
                          "?125,2001,zz"}
        << 4 << 5 << false;
    QTest::newRow("silent instrument reads 0 after five attempts")
        << 0x2000 << QByteArrayList{} << 0 << 5 << false;
    QTest::newRow("silent instrument at address 0 gets five attempts too")
        << 0 << QByteArrayList{} << 0 << 5 << false;
    // The timeout results after the wrong echo replace 7 with 0, whereas an unparsable reply, like
    // zz above, leaves the value alone.
    QTest::newRow("silent after a wrong echo keeps the value from the timeout result")
        << 0x2000 << QByteArrayList{"?125,2001,07"} << 0 << 5 << false;
    QTest::newRow("a reply without a value is retried")
        << 0x2000 << QByteArrayList{"?125,2000,", "?125,2000,09"} << 9 << 2 << true;
    QTest::newRow("a garbled value is retried")
        << 0x2000 << QByteArrayList{"?125,2000,0x", "?125,2000,0A"} << 10 << 2 << true;
    QTest::newRow("a trailing space is retried")
        << 0x3001 << QByteArrayList{"?125,3001,5A ", "?125,3001,5A"} << 0x5A << 2 << true;
    QTest::newRow("a value beyond a byte is retried")
        << 0x2000 << QByteArrayList{"?125,2000,1FF", "?125,2000,FF"} << 0xFF << 2 << true;
    // Of these five replies only 1FF parses, so it is returned even though it is beyond a byte; 0x
    // and 1 with a trailing space do not parse.
    QTest::newRow("garbled five times: the last value parsed, not confirmed")
        << 0x2000
        << QByteArrayList{"?125,2000,0x", "?125,2000,0x", "?125,2000,1FF", "?125,2000,0x",
                          "?125,2000,1 "}
        << 0x1FF << 5 << false;
    QTest::newRow("overlong value does not parse")
        << 0x2000 << QByteArrayList{"?125,2000,FFFFFFFFFFFFFFFFFFFF", "?125,2000,01"} << 1 << 2
        << true;
    QTest::newRow("short reply fails the address check")
        << 0x2000 << QByteArrayList{"?125,20", "?125,2000,09"} << 9 << 2 << true;
    // ?1F1,4173-52 contains the address but is not a read reply, so a second attempt is made.
    QTest::newRow("another command's reply echoing the address is not a confirmation")
        << 0x4173 << QByteArrayList{"?1F1,4173-52", "?125,4173,33"} << 0x33 << 2 << true;
    // An empty reply stops the attempts at once; the 7 from the first reply is returned,
    // unconfirmed.
    QTest::newRow("the port gone: no further attempt")
        << 0x2000 << QByteArrayList{"?125,2001,07", ""} << 7 << 2 << false;
    // Only the low 16 bits go into the command, so 0x12000 is read as 2000 and its echo confirms.
    QTest::newRow("address above 16 bits reads its low 16 bits")
        << 0x12000 << QByteArrayList{"?125,2000,05"} << 5 << 1 << true;
}

void TestMemoryRules::readMemory()
{
    QFETCH(int, address);
    QFETCH(QByteArrayList, replies);
    QFETCH(int, value);
    QFETCH(int, transactions);
    QFETCH(bool, confirmed);

    ScriptedInstrument instrument{replies, {}};
    // Starts opposite to the expected value, so the check proves that the flag was written.
    bool wasConfirmed = !confirmed;
    QCOMPARE(ReadMemory(instrument.run(), address, &wasConfirmed), value);
    QCOMPARE(wasConfirmed, confirmed);
    // Every attempt repeats the same read command.
    QCOMPARE(instrument.commands, QByteArrayList(transactions, ReadCommand(address)));

    // The flag is optional.
    ScriptedInstrument again{replies, {}};
    // Without a flag, the same script must yield the same value.
    QCOMPARE(ReadMemory(again.run(), address), value);
}

// ReadCommand is 25, followed by four upper-case hex digits. WriteCommand is 26, the same address,
// a comma and two hex digits. Both keep only the low 16 and 8 bits, so 0x12000 and 300 give 2000
// and 2C, and -1 and -2 give FFFF and FE.
void TestMemoryRules::commands_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("write");

    QTest::newRow("zero") << 0 << 0 << QByteArray("25,0000") << QByteArray("26,0000,00");
    QTest::newRow("letters upper case")
        << 0xABCD << 0xEF << QByteArray("25,ABCD") << QByteArray("26,ABCD,EF");
    QTest::newRow("leading zeros")
        << 0x0A0 << 0x5 << QByteArray("25,00A0") << QByteArray("26,00A0,05");
    QTest::newRow("highest address and byte")
        << 0xFFFF << 0xFF << QByteArray("25,FFFF") << QByteArray("26,FFFF,FF");
    QTest::newRow("low 16 and 8 bits only")
        << 0x12000 << 300 << QByteArray("25,2000") << QByteArray("26,2000,2C");
    QTest::newRow("negative in two's complement")
        << -1 << -2 << QByteArray("25,FFFF") << QByteArray("26,FFFF,FE");
}

void TestMemoryRules::commands()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, write);
    QCOMPARE(ReadCommand(address), read);
    QCOMPARE(WriteCommand(address, value), write);
}

// A write counts as confirmed only when the reply echoes ?126, its address, and the two-digit low
// byte it sent. Up to five transactions are made, and an empty reply stops them.
void TestMemoryRules::writeMemory_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArrayList>("replies");
    QTest::addColumn<int>("transactions");
    QTest::addColumn<bool>("confirmed");

    const QByteArray write = "26,2000,05";
    QTest::newRow("confirmed at once")
        << 0x2000 << 5 << write << QByteArrayList{"?126,2000,05"} << 1 << true;
    QTest::newRow("byte value 00 confirmed")
        << 0x2000 << 0 << QByteArray("26,2000,00") << QByteArrayList{"?126,2000,00"} << 1 << true;
    QTest::newRow("byte value FF confirmed") << 0x2000 << 0xFF << QByteArray("26,2000,FF")
                                             << QByteArrayList{"?126,2000,FF"} << 1 << true;
    QTest::newRow("wrong address repeated")
        << 0x2000 << 5 << write << QByteArrayList{"?126,3000,05", "?126,2000,05"} << 2 << true;
    QTest::newRow("right address, other value repeated up to five times")
        << 0x2000 << 5 << write
        << QByteArrayList{"?126,2000,04", "?126,2000,04", "?126,2000,04", "?126,2000,04",
                          "?126,2000,04"}
        << 5 << false;
    QTest::newRow("value above 255 is confirmed by the echo of its low byte")
        << 0x2000 << 300 << QByteArray("26,2000,2C") << QByteArrayList{"?126,2000,2C"} << 1 << true;
    QTest::newRow("negative value is confirmed by the echo of its low byte")
        << 0x2000 << -1 << QByteArray("26,2000,FF") << QByteArrayList{"?126,2000,FF"} << 1 << true;
    // The echo 12C is the full value 300, not the byte that was sent, so all five attempts fail.
    QTest::newRow("value above 255 is not confirmed by its own number")
        << 0x2000 << 300 << QByteArray("26,2000,2C") << QByteArrayList(5, "?126,2000,12C") << 5
        << false;
    QTest::newRow("the port gone: no further attempt")
        << 0x2000 << 5 << write << QByteArrayList{"?126,2000,04", ""} << 2 << false;
    QTest::newRow("silent instrument gets five attempts")
        << 0x2000 << 5 << write << QByteArrayList{} << 5 << false;
    // The timeout result must not count as an echo of address 0 with value 0.
    QTest::newRow("silent instrument at address 0 with value 0 is no confirmation")
        << 0 << 0 << QByteArray("26,0000,00") << QByteArrayList{} << 5 << false;
    // The 05 seen with the wrong address must not carry over to the next reply, which has no
    // value; only the third reply confirms.
    QTest::newRow("a value from an earlier reply does not confirm")
        << 0x2000 << 5 << write << QByteArrayList{"?126,2001,05", "?126,2000,", "?126,2000,05"} << 3
        << true;
    // A reply with an empty value must not be read as 0.
    QTest::newRow("a missing value does not confirm a write of 0")
        << 0x2000 << 0 << QByteArray("26,2000,00") << QByteArrayList{"?126,2000,", "?126,2000,00"}
        << 2 << true;
    // ?125 marks a read reply, so even with a matching address and value the write is retried.
    QTest::newRow("a read reply does not confirm a write")
        << 0x2000 << 5 << write << QByteArrayList{"?125,2000,05", "?126,2000,05"} << 2 << true;
}

void TestMemoryRules::writeMemory()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QByteArray, command);
    QFETCH(QByteArrayList, replies);
    QFETCH(int, transactions);
    QFETCH(bool, confirmed);

    ScriptedInstrument instrument{replies, {}};
    bool wasConfirmed = !confirmed;
    WriteMemory(instrument.run(), address, value, &wasConfirmed);
    QCOMPARE(wasConfirmed, confirmed);
    QCOMPARE(instrument.commands, QByteArrayList(transactions, command));
}

// IsInstrumentReply requires exactly ?1F1, any one character, then 4173-528, with nothing after. A
// CR, an extra digit, a different identity, the timeout result or an empty reply all fail.
void TestMemoryRules::identity_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("instrument");

    QTest::newRow("identity reply") << QByteArray("?1F1,4173-528") << true;
    QTest::newRow("any fifth character") << QByteArray("?1F1x4173-528") << true;
    QTest::newRow("a further character") << QByteArray("?1F1,4173-5280") << false;
    QTest::newRow("a trailing CR") << QByteArray("?1F1,4173-528\r") << false;
    QTest::newRow("another identity") << QByteArray("?1F1,4173-529") << false;
    QTest::newRow("timeout result") << QByteArray("?1F100000000") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestMemoryRules::identity()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, instrument);
    QCOMPARE(IsInstrumentReply(reply), instrument);
}

QTEST_GUILESS_MAIN(TestMemoryRules)
#include "tst_memoryrules.moc"
