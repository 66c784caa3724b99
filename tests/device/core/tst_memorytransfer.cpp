/*
 * Checks the byte-by-byte program and reagent transfers against an emulated instrument reached
 * through ModelLink, which counts transactions and can drop the port after a set number of them.
 * Program p occupies 150 bytes from 8192 + 150 * (p - 1): a 13-byte name, the bytes up to offset
 * 16, 24 five-byte steps from offset 17, unused bytes 137 to 148 and the type byte at 149. Reads
 * and sends both move the first 17 bytes, then the type, then the steps, so an LM type (0) seen at
 * the 18th byte cuts a read from 138 bytes to 78. Reagent names take 13 bytes each from 4096. A
 * failed transfer reports the first address and byte that failed and, as these tests expect,
 * leaves the caller's record as it was.
 */
#include "ModelLink.h"
#include "device/core/MemoryTransfer.h"

#include <QTest>

namespace {

// Builds a step in field order; in memory the pause and agitation share one byte, as 0x81 below
// for pause 1 and agitation 1.
VialStep Step(int reagent, int agit, int pause, int hrs, int min, int temp)
{
    return VialStep{reagent, agit, pause, hrs, min, temp};
}

// An EM program (type 1) with a different step in every vial, so a byte read or written at the
// wrong place shows up in a comparison: vial v has reagent v + 1, agitation v % 6, pause v % 2,
// hours v % 3, minutes 2v and temperature 30 + v, except vial 5 at 0.
ProgramRecord EmProgram()
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = "Overnight    ";
    program.Type = 1;
    for (int v = 1; v <= 24; ++v)
        program.Vials[v] = Step(v + 1, v % 6, v % 2, v % 3, v * 2, v == 5 ? 0 : 30 + v);
    // Duration is derived from the steps, so it is recomputed after they are set for the record to
    // compare equal with a read-back copy.
    RecomputeDuration(program);
    return program;
}

ProgramRecord LmProgram()
{
    // The same steps with type 0; Duration is recomputed after the type change, and the LM read
    // below expects that same Duration from a record whose vials 13 to 24 are empty, so the LM
    // total rests on the first 12 steps.
    ProgramRecord program = EmProgram();
    program.Name = "Short LM     ";
    program.Type = 0;
    RecomputeDuration(program);
    return program;
}

// What a failed transfer leaves in the caller's record: a program it can tell apart.
ProgramRecord LocalCopy()
{
    ProgramRecord program = ProgramRecord::empty();
    program.Name = "Local copy   ";
    // One step set in vial 3 makes this record differ from an empty one in its steps as well as
    // its name.
    program.Vials[3] = Step(9, 1, 0, 2, 0, 40);
    return program;
}

} // namespace

// One QtTest slot per case; each _data slot fills rows that QFETCH takes up in the slot of the
// same name without the suffix.
class TestMemoryTransfer : public QObject
{
    Q_OBJECT

private slots:
    void readProgram_em_takesEveryByte();
    void readProgram_lm_readsTwelveStepsAndReportsTheShorterTotal();
    void sendProgram_em_writesEveryByteInOrder();
    void sendProgram_lm_writesTheEmptyStepFrom13();
    void sendProgram_valuesBeyondAByte_areConfirmedByTheirLowByte();
    void readProgram_faults_data();
    void readProgram_faults();
    void sendProgram_faults_data();
    void sendProgram_faults();
    void readProgram_blankName_readWhole_data();
    void readProgram_blankName_readWhole();
    void reagent_readAndSend();
    void reagent_readFails_keepsTheName();
};

// Reads program 5 into a record that starts as LocalCopy, so a match with EmProgram shows every
// field came from the instrument. 138 = 13 name + 4 total-time + 1 type + 24 * 5 step bytes, with
// one transaction and one progress call per byte and the total at 138 from the first call.
void TestMemoryTransfer::readProgram_em_takesEveryByte()
{
    InstrumentModel model;
    model.setProgram(5, EmProgram());
    ModelLink link{model};
    QList<QPair<int, int>> progress;
    ProgramRecord program = LocalCopy();

    const TransferResult result =
        ReadProgramMemory(link.run(), 5, program, [&](int done, int total) {
            progress.append({done, total});
        });

    QVERIFY(result.complete);
    QCOMPARE(result.failedAddress, -1);
    QCOMPARE(program, EmProgram());
    QCOMPARE(link.transactions, 138);
    QCOMPARE(progress.size(), 138);
    QCOMPARE(progress.first(), qMakePair(1, 138));
    QCOMPARE(progress.last(), qMakePair(138, 138));
    // Name, total time and type first: the type byte is the eighteenth read.
    QCOMPARE(model.requests().at(17), QByteArray("!125,22ED")); // 8192 + 4 * 150 + 149
    QCOMPARE(model.requests().at(18), QByteArray("!125,2269")); // first step byte, 8192 + 617
}

// 78 = 18 leading bytes + 12 steps * 5. Progress totals stay at 138 through the 17th byte because
// the type is not yet known, then drop to 78 from the 18th once the type byte reads 0.
void TestMemoryTransfer::readProgram_lm_readsTwelveStepsAndReportsTheShorterTotal()
{
    InstrumentModel model;
    ProgramRecord onInstrument = LmProgram();
    model.setProgram(99, onInstrument);
    // Whatever lies in the LM tail on the instrument is not read.
    model.setByteAt(InstrumentModel::programAddress(99) + 17 + 5 * 12, 77);
    ModelLink link{model};
    QList<QPair<int, int>> progress;
    ProgramRecord program = LocalCopy();

    QVERIFY(ReadProgramMemory(link.run(), 99, program, [&](int done, int total) {
                progress.append({done, total});
            }).complete);

    // Offset 17 + 5 * 12 = 77 is vial 13's first byte, beyond the 78 bytes read, so the 77 planted
    // there never reaches the record.
    QCOMPARE(link.transactions, 78);
    QCOMPARE(progress.at(16), qMakePair(17, 138));
    QCOMPARE(progress.at(17), qMakePair(18, 78));
    QCOMPARE(progress.last(), qMakePair(78, 78));
    QCOMPARE(program.Type, 0);
    for (int v = 1; v <= 12; ++v)
        QCOMPARE(program.Vials[v], onInstrument.Vials[v]);
    // Vials past 12 come back as the empty step, reagent 1 and zeros, the same pattern an LM send
    // writes.
    for (int v = 13; v <= 24; ++v)
        QCOMPARE(program.Vials[v], Step(1, 0, 0, 0, 0, 0));
    // Name and Duration come from the instrument's bytes, not from recomputing over the shortened
    // step list.
    QCOMPARE(program.Name, QByteArray("Short LM     "));
    QCOMPARE(program.Duration, onInstrument.Duration);
}

// Sends program 1 (base 8192 = 0x2000); each write is "!126,address,value" in hex, and the
// callback checks that done rises by one per byte against a total fixed at 138.
void TestMemoryTransfer::sendProgram_em_writesEveryByteInOrder()
{
    InstrumentModel model;
    ModelLink link{model};
    int lastDone = 0;
    const TransferResult result =
        SendProgramMemory(link.run(), 1, EmProgram(), [&](int done, int total) {
            QCOMPARE(total, 138);
            QCOMPARE(done, lastDone + 1);
            lastDone = done;
        });

    QVERIFY(result.complete);
    QCOMPARE(lastDone, 138);
    QCOMPARE(model.programAt(1), EmProgram());
    const QByteArrayList requests = model.requests();
    QCOMPARE(requests.size(), 138);
    QCOMPARE(requests.at(0), QByteArray("!126,2000,4F")); // "O"
    QCOMPARE(requests.at(13), QByteArray("!126,200D,00"));
    QCOMPARE(requests.at(17), QByteArray("!126,2095,01")); // the type at 8192 + 149
    QCOMPARE(requests.at(18), QByteArray("!126,2011,02")); // vial 1's reagent
    QCOMPARE(requests.at(19), QByteArray("!126,2012,81")); // pause and agitation 1
    QCOMPARE(requests.last(), QByteArray("!126,2088,36")); // vial 24's 54 degrees
}

// Program 7's 150 bytes are filled with 0xEE first so any byte the send leaves alone stands out.
// An LM send still makes 138 writes: vials 13 to 24 are written as the empty step (reagent 1, four
// zeros) rather than skipped, so no old steps stay behind on the instrument.
void TestMemoryTransfer::sendProgram_lm_writesTheEmptyStepFrom13()
{
    InstrumentModel model;
    const int base = InstrumentModel::programAddress(7);
    for (int i = 0; i < 150; ++i)
        model.setByteAt(base + i, 0xEE);
    ModelLink link{model};

    QVERIFY(SendProgramMemory(link.run(), 7, LmProgram()).complete);

    QCOMPARE(link.transactions, 138);
    for (int v = 13; v <= 24; ++v) {
        // Vial v's five bytes start at offset 17 + 5 * (v - 1); v = 13 gives offset 77.
        const int at = base + 17 + 5 * (v - 1);
        QCOMPARE(model.bytesAt(at, 5), QByteArray("\x01\0\0\0\0", 5));
    }
    QCOMPARE(model.byteAt(base + 149), quint8(0));
    // The unused bytes are never written.
    QCOMPARE(model.bytesAt(base + 137, 12), QByteArray(12, '\xEE'));
}

// Each field goes as its low byte: reagent 300 as 0x2C, hours -1 as 0xFF, minutes 61 as 0x3D. The
// echo is checked against that low byte, so the send completes in 138 transactions with no retry.
void TestMemoryTransfer::sendProgram_valuesBeyondAByte_areConfirmedByTheirLowByte()
{
    InstrumentModel model;
    ModelLink link{model};
    ProgramRecord program = EmProgram();
    program.Vials[1] = Step(300, 2, 0, -1, 61, 4);

    QVERIFY(SendProgramMemory(link.run(), 2, program).complete);

    QCOMPARE(link.transactions, 138);
    const int step = InstrumentModel::programAddress(2) + 17;
    QCOMPARE(model.bytesAt(step, 5), QByteArray("\x2C\x02\xFF\x3D\x04"));
}

// A byte that meets silence or a rejected reply costs 5 transactions before the transfer gives up,
// so a failure at byte n after n - 1 good bytes expects n - 1 + 5; a bad reply followed by a good
// one costs just one more. When the port is gone the failing byte adds no transaction.
void TestMemoryTransfer::readProgram_faults_data()
{
    QTest::addColumn<InstrumentFaults>("faults");
    QTest::addColumn<int>("goneAfter");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("failedAddress");
    QTest::addColumn<int>("failedByte"); // counted from 1 in the transfer's order
    QTest::addColumn<int>("transactions");

    // 8192 + 600 = 8792, the failed address of a first-byte failure.
    const int base = 8192 + 4 * 150; // program 5
    InstrumentFaults none;
    InstrumentFaults silent;
    silent.silent = true;
    // Silent from the start: the first name byte, at base, fails after its five attempts.
    QTest::newRow("silent from the start") << silent << -1 << false << base << 1 << 5;
    InstrumentFaults silentAfter40;
    silentAfter40.silentAfterTransactions = 40;
    // Byte 41 is the 23rd step byte: vial 5's reagent, at offset 17 + 22.
    QTest::newRow("silent after 40") << silentAfter40 << -1 << false << base + 39 << 41 << 45;
    InstrumentFaults garbled;
    garbled.garbledValueReplies = 1000;
    QTest::newRow("garbled values") << garbled << -1 << false << base << 1 << 5;
    InstrumentFaults someGarbled;
    someGarbled.garbledValueReplies = 4;
    // Four garbled replies each cost one retry: 138 + 4 = 142, and the read still completes.
    QTest::newRow("four garbled, then good") << someGarbled << -1 << true << -1 << 0 << 142;
    InstrumentFaults wrongAddress;
    wrongAddress.wrongAddressReplies = 1000;
    QTest::newRow("wrong address") << wrongAddress << -1 << false << base << 1 << 5;
    InstrumentFaults lateAnswer;
    lateAnswer.answerFromArrival = 4;
    // The emulator answers only the fourth copy of a request; the link's own resends deliver it
    // inside one transaction, so the count stays 138.
    QTest::newRow("answer after the third resend") << lateAnswer << -1 << true << -1 << 0 << 138;
    // The 21st byte is the third of the steps: vial 1's hours.
    QTest::newRow("port gone after 20") << none << 20 << false << base + 19 << 21 << 20;
    InstrumentFaults noise;
    noise.garbageBeforeReply = true;
    noise.echoRequest = true;
    // Noise ahead of a reply and an echo of the request are passed over by the link without a
    // retry: 138 transactions.
    QTest::newRow("noise and echoes") << noise << -1 << true << -1 << 0 << 138;
}

// The record ends as EmProgram on success and, per the expected value, untouched as LocalCopy on
// any failure.
void TestMemoryTransfer::readProgram_faults()
{
    QFETCH(InstrumentFaults, faults);
    QFETCH(int, goneAfter);
    QFETCH(bool, complete);
    QFETCH(int, failedAddress);
    QFETCH(int, failedByte);
    QFETCH(int, transactions);

    InstrumentModel model;
    model.setProgram(5, EmProgram());
    model.faults = faults;
    ModelLink link{model, goneAfter};
    ProgramRecord program = LocalCopy();

    const TransferResult result = ReadProgramMemory(link.run(), 5, program);

    QCOMPARE(result.complete, complete);
    QCOMPARE(result.failedAddress, failedAddress);
    QCOMPARE(result.failedByte, failedByte);
    QCOMPARE(link.transactions, transactions);
    QCOMPARE(program, complete ? EmProgram() : LocalCopy());
}

// Same row shape as the read faults, for program 1 at 8192 (0x2000).
void TestMemoryTransfer::sendProgram_faults_data()
{
    QTest::addColumn<InstrumentFaults>("faults");
    QTest::addColumn<int>("goneAfter");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("failedAddress");
    QTest::addColumn<int>("failedByte"); // counted from 1 in the transfer's order
    QTest::addColumn<int>("transactions");

    const int base = 8192; // program 1
    InstrumentFaults silent;
    silent.silent = true;
    QTest::newRow("silent from the start") << silent << -1 << false << base << 1 << 5;
    InstrumentFaults silentAfter40;
    silentAfter40.silentAfterTransactions = 40;
    // 40 confirmed writes, then the 41st fails after 5 attempts: 45; offset 39 because the send
    // order matches the read order.
    QTest::newRow("silent after 40") << silentAfter40 << -1 << false << base + 39 << 41 << 45;
    InstrumentFaults wrongValue;
    wrongValue.wrongValueReplies = 4;
    // A write whose echo shows another value is retried: four bad echoes add four transactions,
    // 142.
    QTest::newRow("four wrong echoes, then good") << wrongValue << -1 << true << -1 << 0 << 142;
    InstrumentFaults wrongValueAlways;
    wrongValueAlways.wrongValueReplies = 1000;
    QTest::newRow("wrong echo every time") << wrongValueAlways << -1 << false << base << 1 << 5;
    // The 18th byte in send order is the type at offset 149, so base + 149; with the port gone no
    // attempt on it counts, leaving 17.
    QTest::newRow("port gone after 17")
        << InstrumentFaults() << 17 << false << base + 149 << 18 << 17;
}

// The instrument's memory is compared only on success, since a failed send stops partway through.
void TestMemoryTransfer::sendProgram_faults()
{
    QFETCH(InstrumentFaults, faults);
    QFETCH(int, goneAfter);
    QFETCH(bool, complete);
    QFETCH(int, failedAddress);
    QFETCH(int, failedByte);
    QFETCH(int, transactions);

    InstrumentModel model;
    model.faults = faults;
    ModelLink link{model, goneAfter};

    const TransferResult result = SendProgramMemory(link.run(), 1, EmProgram());

    QCOMPARE(result.complete, complete);
    QCOMPARE(result.failedAddress, failedAddress);
    QCOMPARE(result.failedByte, failedByte);
    QCOMPARE(link.transactions, transactions);
    if (complete)
        QCOMPARE(model.programAt(1), EmProgram());
}

// Names that are blank in spaces, NUL bytes or a mix, plus one with a letter only at its end; each
// must still be read in full.
void TestMemoryTransfer::readProgram_blankName_readWhole_data()
{
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("spaces") << QByteArray(13, ' ');
    QTest::newRow("NUL bytes") << QByteArray(13, '\0');
    // The explicit length 13 keeps the NUL bytes that would otherwise end the literal at its first
    // character.
    QTest::newRow("spaces and NUL bytes") << QByteArray("\0 \0 \0 \0 \0 \0 \0", 13);
    QTest::newRow("a letter at the end") << QByteArray("            A");
}

// An EM program with the given name, so 138 bytes is the right full count whatever the name holds.
void TestMemoryTransfer::readProgram_blankName_readWhole()
{
    QFETCH(QByteArray, name);
    InstrumentModel model;
    ProgramRecord onInstrument = EmProgram();
    onInstrument.Name = name;
    model.setProgram(9, onInstrument);
    ModelLink link{model};
    QPair<int, int> lastProgress;
    ProgramRecord program = LocalCopy();

    QVERIFY(ReadProgramMemory(link.run(), 9, program, [&](int done, int total) {
                lastProgress = {done, total};
            }).complete);

    // A blank name says nothing about the steps behind it.
    QCOMPARE(link.transactions, 138);
    QCOMPARE(program, onInstrument);
    QCOMPARE(lastProgress, qMakePair(138, 138));
}

// Reagent n lives at 4096 + 13 * (n - 1): reagent 7 at 4174 = 0x104E. One transaction per name
// byte; link.transactions keeps running across both calls, so 13 after the read and 26 after the
// send.
void TestMemoryTransfer::reagent_readAndSend()
{
    InstrumentModel model;
    model.setReagentName(7, "Xylene       ");
    ModelLink link{model};

    QByteArray name = "old";
    QVERIFY(ReadReagentMemory(link.run(), 7, name).complete);
    QCOMPARE(name, QByteArray("Xylene       "));
    QCOMPARE(model.requests().first(), QByteArray("!125,104E")); // 4096 + 6 * 13
    QCOMPARE(link.transactions, 13);

    // The send pads "Water" with spaces to 13 bytes, so the last write, at 6683 + 12 = 0x1A27,
    // carries 0x20.
    QVERIFY(SendReagentMemory(link.run(), 200, "Water").complete);
    QCOMPARE(model.bytesAt(4096 + 199 * 13, 13), QByteArray("Water        "));
    QCOMPARE(model.requests().last(), QByteArray("!126,1A27,20")); // 6683 + 12, a space
    QCOMPARE(link.transactions, 26);
}

// The first 12 name bytes answer and the 13th, at 4096 + 12, meets silence; the read reports
// failure and the caller's name is kept.
void TestMemoryTransfer::reagent_readFails_keepsTheName()
{
    InstrumentModel model;
    model.setReagentName(1, "Empty vial   ");
    model.faults.silentAfterTransactions = 12;
    ModelLink link{model};

    QByteArray name = "Kept         ";
    const TransferResult result = ReadReagentMemory(link.run(), 1, name);
    QVERIFY(!result.complete);
    QCOMPARE(result.failedAddress, 4096 + 12);
    QCOMPARE(name, QByteArray("Kept         "));
}

// Runs the slots under a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestMemoryTransfer)
#include "tst_memorytransfer.moc"
