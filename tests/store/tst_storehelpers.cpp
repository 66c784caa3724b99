/*
 * Unit tests for the store's text and number helpers and for the Win1252 conversion, run by QTest
 * without a GUI. Each data-driven slot pairs a _data method with a test method. The _data method
 * declares columns and adds named rows, and the test method fetches those columns by name and
 * compares one helper call with the expected column. The other slots build a record from
 * ProgramRecord::empty(), then check RecomputeDuration or the empty record's fields. No slot
 * depends on another's state, so they can run in any order.
 */
#include "store/ProgramStore.h"
#include "store/Win1252.h"

#include <QTest>

#include <limits>

class TestStoreHelpers : public QObject
{
    Q_OBJECT

private slots:
    void fitName_data();
    void fitName();
    void clampText_data();
    void clampText();
    void currentProgramNumber_data();
    void currentProgramNumber();
    void typeText_data();
    void typeText();
    void padNumber_data();
    void padNumber();
    void parseWholeNumber_data();
    void parseWholeNumber();
    void recomputeDuration_countsOnlyVialsInUse();
    void recomputeDuration_hugeStoredValuesWrapInsteadOfOverflowing();
    void emptyProgram_isBlankEmWithEmptyVials();
    void win1252_everyByteSurvivesARoundTrip();
    void win1252_charactersOutsideBecomeQuestionMarks_data();
    void win1252_charactersOutsideBecomeQuestionMarks();
};

// The rows pin FitName to a 13-byte field when trim is false. Shorter text is padded with spaces,
// and longer text is cut after 13 bytes, so "Ethanol 70% absolute" keeps "Ethanol 70% a". With
// trim true, only trailing spaces are dropped: leading spaces, inner spaces and a tab stay. Bytes
// above 0x7F are kept unchanged.
void TestStoreHelpers::fitName_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty padded") << QByteArray() << false << QByteArray(13, ' ');
    QTest::newRow("long cut") << QByteArray("Ethanol 70% absolute") << false
                              << QByteArray("Ethanol 70% a");
    QTest::newRow("exact width kept")
        << QByteArray("Paraffin wax1") << false << QByteArray("Paraffin wax1");
    QTest::newRow("short padded") << QByteArray("Xylene") << false << QByteArray("Xylene       ");
    QTest::newRow("spaces only trim") << QByteArray(13, ' ') << true << QByteArray();
    QTest::newRow("inner spaces kept")
        << QByteArray("A  B c       ") << true << QByteArray("A  B c");
    QTest::newRow("leading spaces kept")
        << QByteArray("  Water      ") << true << QByteArray("  Water");
    QTest::newRow("only space is trimmed") << QByteArray("Tab\t ") << true << QByteArray("Tab\t");
    QTest::newRow("high bytes kept")
        << QByteArray("\x80\xff") << false << QByteArray("\x80\xff           ");
}

void TestStoreHelpers::fitName()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, trim);
    QFETCH(QByteArray, expected);
    QCOMPARE(FitName(text, trim), expected);
}

// ClampText reads a leading number and stops at the first byte that cannot continue it, so "12ab"
// gives 12. The result is then held inside low..high. Empty text, letters, a lone sign, "--" and a
// leading space yield no digits and come out as low in these rows.
void TestStoreHelpers::clampText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty gives low") << QByteArray() << 1 << 99 << 1;
    QTest::newRow("above high") << QByteArray("150") << 1 << 99 << 99;
    QTest::newRow("digits then letters") << QByteArray("12ab") << 1 << 99 << 12;
    QTest::newRow("letters count as 0") << QByteArray("ab12") << 0 << 99 << 0;
    // Fractions round half to even, so 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Any digit beyond
    // the half, as in 2.5000001, rounds up.
    QTest::newRow("two and a half to even") << QByteArray("2.5") << 0 << 99 << 2;
    QTest::newRow("three and a half to even") << QByteArray("3.5") << 0 << 99 << 4;
    QTest::newRow("just above half rounds up") << QByteArray("2.5000001") << 0 << 99 << 3;
    QTest::newRow("below half rounds down") << QByteArray("2.49999") << 0 << 99 << 2;
    QTest::newRow("half to zero") << QByteArray("0.5") << 0 << 99 << 0;
    QTest::newRow("fraction only") << QByteArray(".6") << 0 << 99 << 1;
    QTest::newRow("trailing point") << QByteArray("7.") << 0 << 99 << 7;
    // Negative halves mirror the positive ones: -2.5 gives -2 and -3.5 gives -4.
    QTest::newRow("negative half to even") << QByteArray("-2.5") << -10 << 10 << -2;
    QTest::newRow("negative three and a half") << QByteArray("-3.5") << -10 << 10 << -4;
    QTest::newRow("negative below low") << QByteArray("-5") << 0 << 99 << 0;
    QTest::newRow("plus sign") << QByteArray("+42") << 0 << 99 << 42;
    QTest::newRow("sign alone") << QByteArray("-") << 4 << 60 << 4;
    QTest::newRow("dashes of an empty temperature") << QByteArray("--") << 4 << 60 << 4;
    QTest::newRow("leading zeros") << QByteArray("05") << 1 << 99 << 5;
    QTest::newRow("leading space is not a number") << QByteArray(" 5") << 0 << 99 << 0;
    // Values past 32 bits clamp rather than wrap. Truncated to 32 bits, 4294967296 would read 0,
    // yet with the full int range it must come out as INT_MAX.
    QTest::newRow("beyond 32 bits clamps high")
        << QByteArray("99999999999999999999999") << 1 << 99 << 99;
    QTest::newRow("beyond 32 bits negative clamps low")
        << QByteArray("-99999999999999999999999") << 1 << 99 << 1;
    QTest::newRow("beyond 32 bits within full range")
        << QByteArray("4294967296") << std::numeric_limits<int>::min()
        << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
    // The magnitude 2147483648 does not fit in int, yet with its sign it must reach INT_MIN
    // exactly.
    QTest::newRow("32-bit minimum") << QByteArray("-2147483648") << std::numeric_limits<int>::min()
                                    << 0 << std::numeric_limits<int>::min();
}

void TestStoreHelpers::clampText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, expected);
    QCOMPARE(ClampText(text, low, high), expected);
}

// CurrentProgramNumber gives 1 for empty, zero or non-numeric box text and passes 99 through, so
// none of these rows yields program 0.
void TestStoreHelpers::currentProgramNumber_data()
{
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("zero") << QByteArray("0") << 1;
    QTest::newRow("99") << QByteArray("99") << 99;
    QTest::newRow("pasted words") << QByteArray("abc") << 1;
}

void TestStoreHelpers::currentProgramNumber()
{
    QFETCH(QByteArray, box);
    QFETCH(int, expected);
    QCOMPARE(CurrentProgramNumber(box), expected);
}

// Only code 0 maps to LM; every other code tested, 1, 7 and -1, maps to EM.
void TestStoreHelpers::typeText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("0 is LM") << 0 << QByteArray("LM");
    QTest::newRow("1 is EM") << 1 << QByteArray("EM");
    QTest::newRow("other is EM") << 7 << QByteArray("EM");
    QTest::newRow("negative is EM") << -1 << QByteArray("EM");
}

void TestStoreHelpers::typeText()
{
    QFETCH(int, code);
    QFETCH(QByteArray, expected);
    QCOMPARE(TypeText(code), expected);
}

// PadNumber zero-fills up to width digits and never cuts, so 123 stays whole in width 2. For -5
// the sign goes before the padded digits, giving "-05", three bytes for width 2.
void TestStoreHelpers::padNumber_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("5 in two digits") << qint64(5) << 2 << QByteArray("05");
    QTest::newRow("123 stays") << qint64(123) << 2 << QByteArray("123");
    QTest::newRow("7 in three digits") << qint64(7) << 3 << QByteArray("007");
    QTest::newRow("negative") << qint64(-5) << 2 << QByteArray("-05");
    QTest::newRow("zero") << qint64(0) << 2 << QByteArray("00");
}

void TestStoreHelpers::padNumber()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QByteArray, expected);
    QCOMPARE(PadNumber(value, width), expected);
}

// Unlike ClampText, ParseWholeNumber accepts only text that is wholly a signed 32-bit integer.
// Trailing letters, a fraction, an inner space, empty text, a lone sign or anything past
// 2147483647 return false.
void TestStoreHelpers::parseWholeNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QByteArray("95") << true << 95;
    QTest::newRow("negative") << QByteArray("-1") << true << -1;
    QTest::newRow("plus") << QByteArray("+5") << true << 5;
    QTest::newRow("largest") << QByteArray("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true << int(-2147483647 - 1);
    QTest::newRow("beyond 32 bits") << QByteArray("2147483648") << false << 0;
    QTest::newRow("far beyond") << QByteArray("99999999999999999999") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0;
    QTest::newRow("letters") << QByteArray("abc") << false << 0;
    QTest::newRow("digits then letters") << QByteArray("12abc") << false << 0;
    QTest::newRow("fraction") << QByteArray("1.5") << false << 0;
    QTest::newRow("inner space") << QByteArray("1 2") << false << 0;
}

void TestStoreHelpers::parseWholeNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // Seeded with 0, which is the value column of every row that expects false.
    qint32 parsed = 0;
    QCOMPARE(ParseWholeNumber(text, parsed), ok);
    QCOMPARE(parsed, value); // a failed parse leaves the field alone
}

// Duration is total minutes, Hrs * 60 + Min summed over the vials that count. With Type 0, vial 12
// counts but vial 13 does not: 90 + 5 = 95. With Type 1, vial 13's 300 minutes and vial 24's one
// minute are added, giving 396.
void TestStoreHelpers::recomputeDuration_countsOnlyVialsInUse()
{
    ProgramRecord program = ProgramRecord::empty();
    program.Vials[1].Hrs = 1;
    program.Vials[1].Min = 30;
    program.Vials[12].Min = 5;
    program.Vials[13].Hrs = 5;
    program.Vials[24].Min = 1;

    program.Type = 0;
    RecomputeDuration(program);
    QCOMPARE(program.Duration, 95);

    program.Type = 1;
    RecomputeDuration(program);
    QCOMPARE(program.Duration, 95 + 300 + 1);

    for (VialStep &step : program.Vials) {
        step.Hrs = 99;
        step.Min = 59;
    }
    RecomputeDuration(program);
    // Every element is set to 99:59, and the total is 24 * 5999 = 143976, so exactly 24 vials are
    // summed under Type 1.
    QCOMPARE(program.Duration, 24 * (99 * 60 + 59));
}

void TestStoreHelpers::recomputeDuration_hugeStoredValuesWrapInsteadOfOverflowing()
{
    ProgramRecord program = ProgramRecord::empty();
    // The extreme values sit in different vials, so both the hours-to-minutes product and the sum
    // across vials must pass 32 bits.
    program.Vials[1].Hrs = std::numeric_limits<qint32>::max();
    program.Vials[2].Min = std::numeric_limits<qint32>::min();
    RecomputeDuration(program); // must not be undefined behaviour (UBSan runs this)
    // 2147483647 h are 128849018820 min, which is 30 * 2^32 - 60: -60 in 32 bits.
    // -60 and -2147483648 min make -2147483708, which wraps to 2^32 - 2147483708.
    QCOMPARE(program.Duration, 2147483588);

    // 40000000 h are 2400000000 min, beyond 2^31 - 1: read back as 2400000000 - 2^32.
    program = ProgramRecord::empty();
    // A single vial overflows here, through the product alone, without any sum across vials.
    program.Vials[1].Hrs = 40000000;
    RecomputeDuration(program);
    QCOMPARE(program.Duration, -1894967296);
}

// An empty record has a Name of 13 spaces, the width FitName pads to, Type 1, which TypeText shows
// as EM, and Duration 0.
void TestStoreHelpers::emptyProgram_isBlankEmWithEmptyVials()
{
    const ProgramRecord program = ProgramRecord::empty();
    QCOMPARE(program.Name, QByteArray(13, ' '));
    QCOMPARE(program.Duration, 0);
    QCOMPARE(program.Type, 1);
    for (const VialStep &step : program.Vials)
        QCOMPARE(step, (VialStep{1, 0, 0, 0, 0, 0}));
}

// Each byte 0..255 must decode to exactly one QChar: 0x80 to the euro sign, 0x9F to U+0178 and
// 0xB0 to the degree sign. Encoding the text again must give back all 256 bytes in order.
void TestStoreHelpers::win1252_everyByteSurvivesARoundTrip()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = FromWin1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(text.at(0x80), QChar(0x20AC));
    QCOMPARE(text.at(0x9F), QChar(0x0178));
    QCOMPARE(text.at(0xB0), QChar(0x00B0));
    QCOMPARE(ToWin1252(text), all);
}

// Characters that have a Win1252 byte map to it: the euro sign to 0x80 and the degree sign to
// 0xB0. Any other character becomes a single '?'.
void TestStoreHelpers::win1252_charactersOutsideBecomeQuestionMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("euro") << QStringLiteral("5\u20AC") << QByteArray("5\x80");
    // The literal is split so that 'C' is not read as part of the \xB0 hex escape.
    QTest::newRow("degree") << QStringLiteral("37\u00B0C")
                            << QByteArray("37\xB0"
                                          "C");
    QTest::newRow("cyrillic") << QStringLiteral("a\u0416b") << QByteArray("a?b");
    // The emoji is two UTF-16 units in a QString, and it must still give one '?', not two.
    QTest::newRow("emoji is one character")
        << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QByteArray("x?y");
}

void TestStoreHelpers::win1252_charactersOutsideBecomeQuestionMarks()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(ToWin1252(text), expected);
}

QTEST_GUILESS_MAIN(TestStoreHelpers)
#include "tst_storehelpers.moc"
