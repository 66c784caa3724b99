/*
 * Checks the editor's text builders, the numeric boxes' key handling and the SpinArrows control,
 * with no main window. Most tests are table-driven: each _data function lists inputs with the
 * exact bytes expected, and the matching test fetches a row, builds a SampleStore where a program
 * or reagent table is needed, and compares. The expected texts fix the formats: zero-padded
 * numbers, reagent names padded to 13 characters, "(unknown N)" for reagent numbers outside 1 to
 * 200, and trailing blanks trimmed from names quoted in questions.
 */
#include "AppFixture.h"
#include "app/DigitKeyFilter.h"
#include "app/EditorTexts.h"
#include "app/SpinArrows.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The editor's texts, the numeric boxes' key filter and the spin control,
// apart from any window.
class TestEditTexts : public QObject
{
    Q_OBJECT

private slots:
    void vialLine_data();
    void vialLine();
    void durationText_data();
    void durationText();
    void reagentTexts_data();
    void reagentTexts();
    void reagentName_outsideTheTable_data();
    void reagentName_outsideTheTable();
    void programCaption();
    void questions();

    void digitKeyFilter_data();
    void digitKeyFilter();
    void keyAscii_data();
    void keyAscii();

    void spinArrows_upRaisesDownLowers();
};

void TestEditTexts::vialLine_data()
{
    QTest::addColumn<VialStep>("step");
    QTest::addColumn<QByteArray>("line");

    // Going by the expected lines, Step's numbers appear as reagent, AG value, pause (only 1 gives
    // PAUSE), hours, minutes and temperature, with 0 degrees printed as "--". The literal is split
    // after \xB0 because the following C would otherwise continue the hex escape.
    QTest::newRow("example") << Step(4, 2, 1, 1, 5, 37)
                             << QByteArray("Vial 03: Ethanol 70%   AG2 01:05 37\xB0"
                                           "C PAUSE");
    QTest::newRow("heater off, continue") << Step(1, 0, 0, 0, 0, 0)
                                          << QByteArray("Vial 03: EMPTY         AG0 00:00 --\xB0"
                                                        "C CONT");
    QTest::newRow("5 degrees") << Step(2, 3, 0, 12, 45, 5)
                               << QByteArray("Vial 03: Formalin 10%  AG3 12:45 05\xB0"
                                             "C CONT");
    QTest::newRow("pause other than 1") << Step(3, 1, 7, 0, 1, 60)
                                        << QByteArray("Vial 03: Water         AG1 00:01 60\xB0"
                                                      "C CONT");
    // Reagent 0 lies outside the table, so its name is the "(unknown 0)" placeholder.
    QTest::newRow("unknown reagent") << Step(0, 1, 0, 0, 1, 0)
                                     << QByteArray("Vial 03: (unknown 0)   AG1 00:01 --\xB0"
                                                   "C CONT");
}

void TestEditTexts::vialLine()
{
    QFETCH(VialStep, step);
    QFETCH(QByteArray, line);
    ProgramStore store = SampleStore();
    // Program 1, vial 3 is overwritten with the row's step, which is why every expected line
    // starts "Vial 03".
    store.Programs[1].Vials[3] = step;
    QCOMPARE(VialLine(store, 1, 3), line);
}

void TestEditTexts::durationText_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("0") << 0 << QByteArray("Total Time: 00h 00min");
    // Durations are minutes: 90 is 1 h 30 min.
    QTest::newRow("90") << 90 << QByteArray("Total Time: 01h 30min");
    // Hours are not limited to two digits.
    QTest::newRow("100 hours") << 6000 << QByteArray("Total Time: 100h 00min");
    // 24 * 5999 = 143976 minutes, which is 2399 h (143940 min) plus 36 min.
    QTest::newRow("largest") << 24 * (99 * 60 + 59) << QByteArray("Total Time: 2399h 36min");
    // -1 minute gives hours rounded down to -1 and 59 minutes, since -60 + 59 = -1.
    QTest::newRow("negative") << -1 << QByteArray("Total Time: -01h 59min");
}

void TestEditTexts::durationText()
{
    QFETCH(int, duration);
    QFETCH(QByteArray, text);
    QCOMPARE(DurationText(duration), text);
}

void TestEditTexts::reagentTexts_data()
{
    QTest::addColumn<int>("reagent");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("choice");
    QTest::addColumn<QByteArray>("caption");

    QTest::newRow("first") << 1 << QByteArray("EMPTY        ")
                           << QByteArray("Reagent 001: \"EMPTY        \"")
                           << QByteArray("001: EMPTY        ") << QByteArray("Reagent 001:");
    QTest::newRow("twelfth") << 12 << QByteArray("Decalcifier  ")
                             << QByteArray("Reagent 012: \"Decalcifier  \"")
                             << QByteArray("012: Decalcifier  ") << QByteArray("Reagent 012:");
    QTest::newRow("last") << 200 << QByteArray("Last reagent ")
                          << QByteArray("Reagent 200: \"Last reagent \"")
                          << QByteArray("200: Last reagent ") << QByteArray("Reagent 200:");
}

void TestEditTexts::reagentTexts()
{
    QFETCH(int, reagent);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, choice);
    QFETCH(QByteArray, caption);
    ProgramStore store = SampleStore();
    // Index 200 is set directly, so the reagent table reaches index 200, the last valid number.
    store.Reagents[200] = "Last reagent ";
    QCOMPARE(ReagentName(store.Reagents, reagent), name);
    QCOMPARE(ReagentLine(store.Reagents, reagent), line);
    QCOMPARE(ReagentChoice(store.Reagents, reagent), choice);
    QCOMPARE(ReagentCaption(reagent), caption);
}

void TestEditTexts::reagentName_outsideTheTable_data()
{
    QTest::addColumn<int>("reagent");
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("0") << 0 << QByteArray("(unknown 0)  ");
    // Every name is padded to 13 characters; "(unknown 201)" is already 13, so it gets no blank.
    QTest::newRow("201") << 201 << QByteArray("(unknown 201)");
    QTest::newRow("-7") << -7 << QByteArray("(unknown -7) ");
}

void TestEditTexts::reagentName_outsideTheTable()
{
    QFETCH(int, reagent);
    QFETCH(QByteArray, name);
    QCOMPARE(ReagentName(SampleStore().Reagents, reagent), name);
}

void TestEditTexts::programCaption()
{
    QCOMPARE(ProgramCaption(7), QByteArray("Program 07"));
    QCOMPARE(ProgramCaption(99), QByteArray("Program 99"));
}

void TestEditTexts::questions()
{
    // Trailing blanks are trimmed from the quoted name while inner blanks stay, and an all-blank
    // name quotes as empty; the flag chooses "deleted" over "overwritten".
    QCOMPARE(ProgramQuestion(5, "Fixation     ", false),
             QByteArray("Program05 (\"Fixation\") will be overwritten. Are you sure?"));
    QCOMPARE(ProgramQuestion(12, "             ", true),
             QByteArray("Program12 (\"\") will be deleted. Are you sure?"));
    QCOMPARE(VialQuestion(3, "Eth  anol 7  ", true),
             QByteArray("Vial03 (\"Eth  anol 7\") will be deleted. Are you sure?"));
}

void TestEditTexts::digitKeyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("kept");
    // Besides the digits, the codes 3, 8, 22 and 24 are kept, the values KeyAscii gives Ctrl+C,
    // Backspace, Ctrl+V and Ctrl+X below.
    for (int key : std::initializer_list<int>{'0', '5', '9', 3, 8, 22, 24})
        QTest::addRow("%d kept", key) << key << key;
    // Discarded keys are set to 0, including ':' and '/' on either side of the digits, Tab (9),
    // Enter (13), Ctrl+Z (26), 127, 0xB0 and 255.
    for (int key : std::initializer_list<int>{'/', ':', '-', '.', ',', ' ', '+', 'a', 'Z', 1, 9, 13,
                                              26, 27, 127, 0xB0, 255})
        QTest::addRow("%d discarded", key) << key << 0;
}

void TestEditTexts::digitKeyFilter()
{
    QFETCH(int, key);
    QFETCH(int, kept);
    // The key is changed in place, so it is compared after the call.
    DigitKeyFilter(key);
    QCOMPARE(key, kept);
}

void TestEditTexts::keyAscii_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ascii");

    const int ctrl = Qt::ControlModifier;
    QTest::newRow("digit") << int(Qt::Key_7) << 0 << QStringLiteral("7") << int('7');
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << QStringLiteral("a") << int('a');
    // A Ctrl letter maps to its control code (V, the 22nd letter, gives 22), whether the event's
    // text is the letter, the control character or empty as for Ctrl+X.
    QTest::newRow("Ctrl+V as letter") << int(Qt::Key_V) << ctrl << QStringLiteral("v") << 22;
    QTest::newRow("Ctrl+C as control code")
        << int(Qt::Key_C) << ctrl << QStringLiteral("\x03") << 3;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << QString() << 24;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << QStringLiteral("z") << 26;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QStringLiteral("\b") << 8;
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << QStringLiteral("\r") << 13;
    // Delete and Tab give -1 despite having text, as does an arrow with none, while a character
    // beyond ASCII gives its code point, here 0x20AC.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QStringLiteral("\x7f") << -1;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QStringLiteral("\t") << -1;
    QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << QString() << -1;
    QTest::newRow("euro sign") << int(Qt::Key_unknown) << 0 << QStringLiteral("\u20AC") << 0x20AC;
}

void TestEditTexts::keyAscii()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, ascii);
    // Modifiers are kept as int in the table and converted back for the event.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(KeyAscii(event), ascii);
}

void TestEditTexts::spinArrows_upRaisesDownLowers()
{
    SpinArrows spin;
    spin.setRange(0, 100);
    spin.setValue(99);
    // A size and showing give the buttons geometry to click and compare.
    spin.resize(16, 22);
    spin.show();
    QSignalSpy changed(&spin, &QAbstractSlider::valueChanged);
    QTest::mouseClick(spin.upButton(), Qt::LeftButton);
    QCOMPARE(spin.value(), 100);
    QTest::mouseClick(spin.upButton(), Qt::LeftButton); // at the top end: no change, no signal
    // Only the first click changed the value, so one valueChanged was emitted.
    QCOMPARE(changed.size(), 1);
    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    QCOMPARE(spin.value(), 99);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.value(), 100);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.value(), 99);
    // The up arrow sits above the down arrow.
    QVERIFY(spin.upButton()->y() < spin.downButton()->y());
}

QTEST_MAIN(TestEditTexts)
#include "tst_edittexts.moc"
