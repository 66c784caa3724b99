/*
 * Checks the instrument memory layout and the byte image of a program record. Programs sit in
 * 150-byte blocks from 8192 and reagent names in 13-byte blocks from 4096. A program image holds a
 * 13-byte name, a big-endian 32-bit duration, 24 five-byte vial steps from offset 17, twelve bytes
 * that are never sent, and the type byte at 149. Encoding and decoding are tested field by field,
 * including how type 0 limits a program to its first twelve steps, and then as a round trip.
 */
#include "device/core/MemoryMap.h"

#include <QTest>

namespace {

// Builds bytes from small numbers; each int is stored as its low byte.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes += char(v);
    return bytes;
}

// An EM program whose every byte on the instrument is known.
ProgramRecord SampleProgram()
{
    // Steps left at the empty record's value encode as 1,0,0,0,0, as vial 3 at offset 27 shows.
    ProgramRecord program = ProgramRecord::empty();
    program.Name = "Routine 12h  ";
    program.Duration = 1234;
    program.Type = 1;
    program.Vials[1] = VialStep{4, 3, 1, 1, 30, 37};
    program.Vials[2] = VialStep{17, 5, 0, 0, 45, 0};
    program.Vials[24] = VialStep{200, 0, 1, 99, 59, 60};
    return program;
}

} // namespace

class TestMemoryMap : public QObject
{
    Q_OBJECT

private slots:
    void bases_data();
    void bases();
    void offsets_sendAndRead();
    void encode_sampleProgram();
    void encode_lmProgram_writesEmptyStepsFrom13();
    void encode_valuesBeyondAByte_goAsLowByte_data();
    void encode_valuesBeyondAByte_goAsLowByte();
    void decode_agitationAndPause_data();
    void decode_agitationAndPause();
    void decode_lmProgram_takesEmptyStepsFrom13();
    void decode_typeAndDuration_data();
    void decode_typeAndDuration();
    void roundTrip_emProgram();
    void reagentNameBytes_data();
    void reagentNameBytes();
};

void TestMemoryMap::bases_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("programBase");
    QTest::addColumn<int>("reagent");
    QTest::addColumn<int>("reagentBase");

    // Program n starts at 8192 + 150*(n-1) and reagent r at 4096 + 13*(r-1): program 99 at 8192 +
    // 14700 = 22892, reagent 200 at 4096 + 2587 = 6683.
    QTest::newRow("first") << 1 << 8192 << 1 << 4096;
    QTest::newRow("second") << 2 << 8342 << 2 << 4109;
    QTest::newRow("last") << 99 << 22892 << 200 << 6683;
}

void TestMemoryMap::bases()
{
    QFETCH(int, program);
    QFETCH(int, programBase);
    QFETCH(int, reagent);
    QFETCH(int, reagentBase);
    QCOMPARE(ProgramBase(program), programBase);
    QCOMPARE(ReagentBase(reagent), reagentBase);
}

// The header offsets 0 to 16 (name and duration) and 149 (type) come first, then the step bytes.
// Sending and an EM read use all 24 steps (17 to 136), while an LM read uses only steps 1 to 12
// (17 to 76), giving 138 versus 78 offsets; bytes 137 to 148 are in neither list.
void TestMemoryMap::offsets_sendAndRead()
{
    QList<int> header;
    for (int i = 0; i <= 16; ++i)
        header.append(i);
    header.append(149);

    QList<int> em = header;
    for (int i = 17; i <= 136; ++i)
        em.append(i);
    QCOMPARE(ProgramSendOffsets().size(), 138);
    QCOMPARE(ProgramSendOffsets(), em);
    QCOMPARE(ProgramReadOffsets(false), em);

    QList<int> lm = header;
    for (int i = 17; i <= 76; ++i)
        lm.append(i);
    QCOMPARE(ProgramReadOffsets(true).size(), 78);
    QCOMPARE(ProgramReadOffsets(true), lm);

    // Program 99's type byte is the last of its 150 bytes.
    QCOMPARE(ProgramBase(99) + ProgramOffset::Type, 8192 + 99 * 150 - 1);
}

// Vial v starts at 17 + 5*(v-1). Its second byte carries agitation plus 128 for a pause, so {4, 3,
// 1, ...} gives 4, 131, and the last three fields follow as single bytes. Duration 1234 is 0x04D2,
// stored high byte first as 0,0,4,210.
void TestMemoryMap::encode_sampleProgram()
{
    const QByteArray image = EncodeProgram(SampleProgram());
    QCOMPARE(image.size(), 150);
    QCOMPARE(image.first(13), QByteArray("Routine 12h  "));
    QCOMPARE(image.sliced(13, 4), Bytes({0, 0, 4, 210}));
    QCOMPARE(image.sliced(17, 5), Bytes({4, 131, 1, 30, 37}));
    QCOMPARE(image.sliced(22, 5), Bytes({17, 5, 0, 45, 0}));
    QCOMPARE(image.sliced(27, 5), Bytes({1, 0, 0, 0, 0}));
    QCOMPARE(image.sliced(132, 5), Bytes({200, 128, 99, 59, 60}));
    QCOMPARE(image.sliced(137, 12), QByteArray(12, '\0'));
    QCOMPARE(int(quint8(image[149])), 1);
}

// With type 0, steps 13 to 24 are written as the empty step even when the record holds other
// values, while step 12 is encoded as given.
void TestMemoryMap::encode_lmProgram_writesEmptyStepsFrom13()
{
    ProgramRecord program = SampleProgram();
    program.Type = 0;
    program.Vials[12] = VialStep{9, 2, 0, 2, 0, 4};
    program.Vials[13] = VialStep{9, 2, 0, 5, 0, 4}; // left from an earlier EM use
    const QByteArray image = EncodeProgram(program);
    QCOMPARE(image.sliced(72, 5), Bytes({9, 2, 2, 0, 4}));
    for (int v = 13; v <= 24; ++v)
        QCOMPARE(image.sliced(17 + 5 * (v - 1), 5), Bytes({1, 0, 0, 0, 0}));
    QCOMPARE(int(quint8(image[149])), 0);
}

// The second byte is the low byte of agitation + 128*pause: pause 2 adds 256 and vanishes, and
// agitation 200 with a pause gives 328, whose low byte is 72.
void TestMemoryMap::encode_valuesBeyondAByte_goAsLowByte_data()
{
    QTest::addColumn<VialStep>("step");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("reagent 300") << VialStep{300, 0, 0, 0, 0, 0} << Bytes({44, 0, 0, 0, 0});
    QTest::newRow("negative hours") << VialStep{1, 0, 0, -1, 0, 0} << Bytes({1, 0, 255, 0, 0});
    QTest::newRow("pause 2 wraps the byte") << VialStep{1, 3, 2, 0, 0, 0} << Bytes({1, 3, 0, 0, 0});
    QTest::newRow("agitation 200 with pause")
        << VialStep{1, 200, 1, 0, 0, 0} << Bytes({1, 72, 0, 0, 0});
}

void TestMemoryMap::encode_valuesBeyondAByte_goAsLowByte()
{
    QFETCH(VialStep, step);
    QFETCH(QByteArray, bytes);
    ProgramRecord program = SampleProgram();
    program.Vials[1] = step;
    QCOMPARE(EncodeProgram(program).sliced(17, 5), bytes);
}

// Decoding takes agitation from the low four bits and the pause from bit 7 only; 21 is 0b10101, so
// it gives agitation 5 and bit 4 is dropped.
void TestMemoryMap::decode_agitationAndPause_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("agit");
    QTest::addColumn<int>("pause");

    QTest::newRow("131: agitation 3 and pause") << 131 << 3 << 1;
    QTest::newRow("21: agitation 5, bit 4 ignored") << 21 << 5 << 0;
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("255") << 255 << 15 << 1;
    QTest::newRow("128: pause only") << 128 << 0 << 1;
}

void TestMemoryMap::decode_agitationAndPause()
{
    QFETCH(int, byte);
    QFETCH(int, agit);
    QFETCH(int, pause);
    QByteArray image = EncodeProgram(SampleProgram());
    image[18] = char(byte);
    const ProgramRecord program = DecodeProgram(image);
    QCOMPARE(program.Vials[1].Agit, agit);
    QCOMPARE(program.Vials[1].Pause, pause);
}

// In an image of all 7s with type 0, step 12 decodes from its bytes (7 has no bit 7, so no pause),
// while steps 13 to 24 come back empty whatever their bytes hold.
void TestMemoryMap::decode_lmProgram_takesEmptyStepsFrom13()
{
    QByteArray image(150, char(7));
    image[149] = 0;
    const ProgramRecord program = DecodeProgram(image);
    QCOMPARE(program.Type, 0);
    QCOMPARE(program.Vials[12], (VialStep{7, 7, 0, 7, 7, 7}));
    for (int v = 13; v <= 24; ++v)
        QCOMPARE(program.Vials[v], (VialStep{1, 0, 0, 0, 0, 0}));
}

// Duration is read as a signed big-endian 32-bit number and the type as an unsigned byte: 0x5DC0
// is 24000, four FF bytes read -1, and a lone high byte of 1 reads 2^24 = 16777216.
void TestMemoryMap::decode_typeAndDuration_data()
{
    QTest::addColumn<QByteArray>("duration");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expectedDuration");

    QTest::newRow("1234, EM") << Bytes({0, 0, 4, 210}) << 1 << 1234;
    QTest::newRow("24000, type 5") << Bytes({0, 0, 0x5D, 0xC0}) << 5 << 24000;
    QTest::newRow("all bits set reads -1") << Bytes({255, 255, 255, 255}) << 255 << -1;
    QTest::newRow("high byte only") << Bytes({1, 0, 0, 0}) << 1 << 16777216;
}

void TestMemoryMap::decode_typeAndDuration()
{
    QFETCH(QByteArray, duration);
    QFETCH(int, type);
    QFETCH(int, expectedDuration);
    QByteArray image = EncodeProgram(SampleProgram());
    image.replace(13, 4, duration);
    image[149] = char(type);
    const ProgramRecord program = DecodeProgram(image);
    QCOMPARE(program.Duration, expectedDuration);
    QCOMPARE(program.Type, type);
}

// Encoding then decoding an EM record must give it back unchanged, including the trailing spaces
// of the name.
void TestMemoryMap::roundTrip_emProgram()
{
    const ProgramRecord program = SampleProgram();
    QCOMPARE(DecodeProgram(EncodeProgram(program)), program);
}

// Reagent names are padded with spaces to 13 bytes; an empty name becomes 13 spaces.
void TestMemoryMap::reagentNameBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("five letters padded") << QByteArray("Water") << QByteArray("Water        ");
    QTest::newRow("thirteen unchanged")
        << QByteArray("Ethanol 96% A") << QByteArray("Ethanol 96% A");
    QTest::newRow("empty") << QByteArray() << QByteArray(13, ' ');
}

void TestMemoryMap::reagentNameBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ReagentNameBytes(name), bytes);
}

QTEST_GUILESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
