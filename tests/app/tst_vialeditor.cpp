/*
 * Drives the main window through MainWindowFixture to check the vial step editor of a program.
 * Selecting a line in lsVials loads that vial's step into the reagent and agitation combos, the
 * hours, minutes and degrees boxes, the heater radio buttons and the pause box. cmdOK limits those
 * values and writes them back to the selected vial in the store. Each test builds its own fixture
 * from EditorStore or the default sample, so only the settings cleared by init could carry over
 * between tests. Most checks compare three views of one step after Ok: the VialStep in the store,
 * the formatted vial line, and the boxes refilled from what was stored.
 */
#include "MainWindowFixture.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Program 3, EM: vial 1 with 1 h 5 min, vial 2 empty, vial 7 with 37 °C, a
// pause and agitation 3.
ProgramStore EditorStore()
{
    // Only program 3 is overwritten, so the other programs and the reagent names stay as the
    // sample holds them.
    ProgramStore store = SampleStore();
    ProgramRecord &program = store.Programs[3];
    program.Name = FitName("Editing", false);
    // Type 1 gives the 24-vial form; type 0, as InstrumentStore in the whole-instrument tests uses
    // it, is the twelve-vial LM form.
    program.Type = 1;
    // As the tests read them back, Step's arguments are reagent, agitation, pause, hours, minutes
    // and degrees; degrees 0 means the heater is off and shows as "--".
    program.Vials[1] = Step(4, 2, 0, 1, 5, 0);
    program.Vials[7] = Step(6, 3, 1, 0, 45, 37);
    // The total must follow the vials, since the Ok tests compare it. Here it is 65 minutes plus
    // vial 7's 45, which gives the 110 that the rows with an unchanged 1 h 5 min expect.
    RecomputeDuration(program);
    return store;
}

} // namespace

// The vial step editor: loading the selected vial, the key filter, the
// limits applied by Ok, and showing the stored step again.
class TestVialEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void select_loadsEveryField();
    void select_vialWithoutTemperature_disablesDegrees();
    void ok_typedValues_data();
    void ok_typedValues();
    void ok_pastedHours_clampedLikeMinutes_data();
    void ok_pastedHours_clampedLikeMinutes();
    void ok_temperatureOnWithoutValue_storesFour();
    void ok_keepsTheVialSelectedAndShowsStoredValues();
    void ok_reagentAndAgitationChoices_data();
    void ok_reagentAndAgitationChoices();
    void ok_pauseTickedAndCleared();
    void clickIntoBox_data();
    void clickIntoBox();
    void boxes_takeOnlyDigitsFromTheKeyboard();
    void boxes_takeNoTextFromAnInputMethod_data();
    void boxes_takeNoTextFromAnInputMethod();
    void otherVialWithoutOk_discardsTypedValues();
    void lmProgram_vialTwelveCountsAndOnlyTwelveLines();
    void storedValuesOutsideRanges_shownWithinThem();
};

void TestVialEditor::initTestCase()
{
    // Test mode makes QStandardPaths hand out test-only locations, so anything the window saves
    // stays out of the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
}

void TestVialEditor::init()
{
    // Runs before every test, so settings one test leaves cannot change what the next test's
    // window loads.
    AppSettings::Open().clear();
}

void TestVialEditor::select_loadsEveryField()
{
    MainWindowFixture f(EditorStore());
    // Showing a program selects its first vial line, so the boxes already hold vial 1. Hours are
    // shown unpadded and minutes with two digits.
    f.showProgram(3);
    QCOMPARE(f.text("txtHrs"), u"1"_s);
    QCOMPARE(f.text("txtMin"), u"05"_s);
    // The line packs reagent name, agitation, hh:mm time, degrees and CONT for no pause into fixed
    // columns.
    QCOMPARE(f.lines("lsVials")[0], u"Vial 01: Ethanol 70%   AG2 01:05 --\u00B0C CONT"_s);

    // Line index 6 is vial 7. The reagent combo index is the reagent number minus one (reagent 6
    // gives 5), while the agitation combo index is the agitation value itself.
    f.pickLine("lsVials", 6);
    QCOMPARE(f.find<QComboBox>("cbReagents")->currentIndex(), 5);
    QCOMPARE(f.text("txtHrs"), u"0"_s);
    QCOMPARE(f.text("txtMin"), u"45"_s);
    QCOMPARE(f.find<QComboBox>("cbAgit")->currentIndex(), 3);
    QVERIFY(f.find<QCheckBox>("chkPause")->isChecked());
    QVERIFY(f.find<QRadioButton>("optOn")->isChecked());
    // Vial 7 stores 37 degrees, so the heater is on and the degrees box is enabled.
    QVERIFY(f.find("txtDeg")->isEnabled());
    QCOMPARE(f.text("txtDeg"), u"37"_s);
}

void TestVialEditor::select_vialWithoutTemperature_disablesDegrees()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.pickLine("lsVials", 6);
    f.pickLine("lsVials", 1);
    QVERIFY(f.find<QRadioButton>("optOff")->isChecked());
    QCOMPARE(f.text("txtDeg"), u"--"_s);
    QVERIFY(!f.find("txtDeg")->isEnabled());
    QVERIFY(!f.find<QCheckBox>("chkPause")->isChecked());

    // Switching on enables the box and leaves its text until a value is typed.
    f.click("optOn");
    // The box becomes editable but still shows "--" until something is typed.
    QVERIFY(f.find("txtDeg")->isEnabled());
    QCOMPARE(f.text("txtDeg"), u"--"_s);
    f.click("optOff");
    QVERIFY(!f.find("txtDeg")->isEnabled());
}

void TestVialEditor::ok_typedValues_data()
{
    // The first four columns are what is typed; a null degrees string with heaterOn false leaves
    // the degrees box untouched.
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("heaterOn");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<VialStep>("stored");
    QTest::addColumn<QString>("time"); // in the vial line
    QTest::addColumn<QString>("temp");
    QTest::addColumn<int>("total"); // with vial 7's 45 minutes
    QTest::addColumn<QString>("totalLabel");
    QTest::addColumn<QStringList>("boxes"); // hours, minutes, degrees after Ok

    // Reagent 4, agitation 2 as loaded; only the typed fields change.
    QTest::newRow("plain") << u"3"_s << u"20"_s << true << u"45"_s << Step(4, 2, 0, 3, 20, 45)
                           << u"03:20"_s << u"45"_s << 245 << u"Total Time: 04h 05min"_s
                           << QStringList{u"3"_s, u"20"_s, u"45"_s};
    // 75 minutes is capped at 59. Stored 0 h 59 plus vial 7's 45 gives 104 minutes, shown as 01h
    // 44min.
    QTest::newRow("minutes 75 become 59")
        << u"0"_s << u"75"_s << false << QString() << Step(4, 2, 0, 0, 59, 0) << u"00:59"_s
        << u"--"_s << 104 << u"Total Time: 01h 44min"_s << QStringList{u"0"_s, u"59"_s, u"--"_s};
    // 99 h is 5940 minutes; plus 45 gives 5985, shown as 99h 45min, so hours in the total are not
    // folded into days.
    QTest::newRow("99 hours") << u"99"_s << u"0"_s << false << QString() << Step(4, 2, 0, 99, 0, 0)
                              << u"99:00"_s << u"--"_s << 5985 << u"Total Time: 99h 45min"_s
                              << QStringList{u"99"_s, u"00"_s, u"--"_s};
    // Degrees above 60 are stored as 60.
    QTest::newRow("70 degrees become 60")
        << u"1"_s << u"5"_s << true << u"70"_s << Step(4, 2, 0, 1, 5, 60) << u"01:05"_s << u"60"_s
        << 110 << u"Total Time: 01h 50min"_s << QStringList{u"1"_s, u"05"_s, u"60"_s};
    // Degrees below 4 are stored as 4. The vial line pads this to "04", while the box shows "4".
    QTest::newRow("3 degrees become 4")
        << u"1"_s << u"5"_s << true << u"3"_s << Step(4, 2, 0, 1, 5, 4) << u"01:05"_s << u"04"_s
        << 110 << u"Total Time: 01h 50min"_s << QStringList{u"1"_s, u"05"_s, u"4"_s};
    // Empty boxes store 0 h 0 min. With the heater on and no degrees, the minimum 4 is stored, and
    // the total is only vial 7's 45 minutes.
    QTest::newRow("empty boxes") << QString() << QString() << true << QString()
                                 << Step(4, 2, 0, 0, 0, 4) << u"00:00"_s << u"04"_s << 45
                                 << u"Total Time: 00h 45min"_s
                                 << QStringList{u"0"_s, u"00"_s, u"4"_s};
}

void TestVialEditor::ok_typedValues()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(bool, heaterOn);
    QFETCH(QString, degrees);
    QFETCH(VialStep, stored);
    QFETCH(QString, time);
    QFETCH(QString, temp);
    QFETCH(int, total);
    QFETCH(QString, totalLabel);
    QFETCH(QStringList, boxes);
    MainWindowFixture f(EditorStore());
    f.showProgram(3);

    // Each box is clicked before typing: a left click empties it (see clickIntoBox), so the typed
    // text replaces the loaded value instead of being appended to it.
    f.click("txtHrs");
    f.type("txtHrs", hours);
    f.click("txtMin");
    f.type("txtMin", minutes);
    // With the heater left off the degrees box stays disabled, and Ok stores degrees 0.
    if (heaterOn) {
        f.click("optOn");
        f.click("txtDeg");
        f.type("txtDeg", degrees);
    }
    // Ok writes to vial 1, the line selected when program 3 was shown.
    f.click("cmdOK");

    QCOMPARE(f.store().Programs[3].Vials[1], stored);
    // Reagent, agitation and pause are not touched by typing, so only the time and degree columns
    // vary between rows.
    QCOMPARE(f.lines("lsVials")[0],
             u"Vial 01: Ethanol 70%   AG2 %1 %2\u00B0C CONT"_s.arg(time, temp));
    QCOMPARE(f.store().Programs[3].Duration, total);
    QCOMPARE(f.text("lblDuration"), totalLabel);
    // The boxes show the stored values in their usual form.
    QCOMPARE((QStringList{f.text("txtHrs"), f.text("txtMin"), f.text("txtDeg")}), boxes);
}

void TestVialEditor::ok_pastedHours_clampedLikeMinutes_data()
{
    // Pasted into both boxes, which keep their first two characters.
    QTest::addColumn<QString>("pasted");
    // Expected stored hours and minutes for the same pasted text; the hours limit is higher than
    // the minutes limit.
    QTest::addColumn<int>("hours");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("hoursBox"); // after Ok

    // A minus sign is not read as a sign, so the value is 0.
    QTest::newRow("negative") << u"-5"_s << 0 << 0 << u"0"_s;
    QTest::newRow("letters") << u"ab"_s << 0 << 0 << u"0"_s;
    // Reading takes the leading digits and stops at the letter, giving 7.
    QTest::newRow("digit and letter") << u"7x"_s << 7 << 7 << u"7"_s;
    // ".5" reads as one half and rounds to the even 0, while ".6" rounds up to 1.
    QTest::newRow("half rounds to even") << u".5"_s << 0 << 0 << u"0"_s;
    QTest::newRow("above half rounds up") << u".6"_s << 1 << 1 << u"1"_s;
    QTest::newRow("trailing point") << u"8."_s << 8 << 8 << u"8"_s;
    // The two-character box keeps "12" of "123", so 12 is what gets parsed.
    QTest::newRow("longer than the box") << u"123"_s << 12 << 12 << u"12"_s;
    // 75 is within the hours limit and is kept, but minutes are capped at 59.
    QTest::newRow("minutes above 59") << u"75"_s << 75 << 59 << u"75"_s;
    // A leading space stops the reading before the digit, so the value is 0.
    QTest::newRow("space first") << u" 9"_s << 0 << 0 << u"0"_s;
}

void TestVialEditor::ok_pastedHours_clampedLikeMinutes()
{
    QFETCH(QString, pasted);
    QFETCH(int, hours);
    QFETCH(int, minutes);
    QFETCH(QString, hoursBox);
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    // Pasting skips the key filter that drops non-digits when typing, so this odd text reaches the
    // parsing and limiting done by Ok.
    f.paste("txtHrs", pasted);
    f.paste("txtMin", pasted);
    f.click("cmdOK");
    QCOMPARE(f.store().Programs[3].Vials[1].Hrs, hours);
    QCOMPARE(f.store().Programs[3].Vials[1].Min, minutes);
    // After Ok the hours box shows the stored hours unpadded, not the pasted text.
    QCOMPARE(f.text("txtHrs"), hoursBox);
}

void TestVialEditor::ok_temperatureOnWithoutValue_storesFour()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    // Vial 1 has the heater off, so the degrees box still shows "--" when Ok stores the minimum 4.
    f.click("optOn");
    f.click("cmdOK");
    QCOMPARE(f.store().Programs[3].Vials[1].Temp, 4);
    QVERIFY(f.lines("lsVials")[0].endsWith(u" 04\u00B0C CONT"_s));
    QCOMPARE(f.text("txtDeg"), u"4"_s);
    QVERIFY(f.find<QRadioButton>("optOn")->isChecked());
}

void TestVialEditor::ok_keepsTheVialSelectedAndShowsStoredValues()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.pickLine("lsVials", 6);
    f.click("txtMin");
    f.type("txtMin", u"7"_s);
    f.click("cmdOK");
    // Ok leaves the selection on vial 7 and refills the boxes from the stored step, so a typed "7"
    // comes back as "07".
    QCOMPARE(f.selectedLine("lsVials"), 6);
    QCOMPARE(f.text("txtMin"), u"07"_s);
    QCOMPARE(f.text("txtDeg"), u"37"_s);
    // Only the minutes change; reagent 6, agitation 3, pause 1 and 37 degrees stay.
    QCOMPARE(f.store().Programs[3].Vials[7], Step(6, 3, 1, 0, 7, 37));
    // Vial 1 is unchanged, so Ok writes only the selected vial.
    QCOMPARE(f.store().Programs[3].Vials[1], Step(4, 2, 0, 1, 5, 0));
}

void TestVialEditor::ok_reagentAndAgitationChoices_data()
{
    QTest::addColumn<int>("reagentEntry");
    QTest::addColumn<int>("agitEntry");
    QTest::addColumn<int>("reagent");
    QTest::addColumn<QString>("line");

    // Entry 0 is reagent 1, which the line shows as EMPTY; agitation entry 0 shows as AG0.
    QTest::newRow("first reagent, no agitation")
        << 0 << 0 << 1 << u"Vial 01: EMPTY         AG0 01:05 --\u00B0C CONT"_s;
    // Entry 199 is reagent 200, whose name column is blank, yet the later columns keep their
    // positions.
    QTest::newRow("200th reagent, agitation 5")
        << 199 << 5 << 200 << u"Vial 01:               AG5 01:05 --\u00B0C CONT"_s;
}

void TestVialEditor::ok_reagentAndAgitationChoices()
{
    QFETCH(int, reagentEntry);
    QFETCH(int, agitEntry);
    QFETCH(int, reagent);
    QFETCH(QString, line);
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.pick("cbReagents", reagentEntry);
    f.pick("cbAgit", agitEntry);
    f.click("cmdOK");
    // The stored reagent is the entry plus one, while agitation is stored as the entry itself.
    QCOMPARE(f.store().Programs[3].Vials[1].Reagent, reagent);
    QCOMPARE(f.store().Programs[3].Vials[1].Agit, agitEntry);
    QCOMPARE(f.lines("lsVials")[0], line);
    // After Ok the combo is set again from the stored reagent and lands on the same entry.
    QCOMPARE(f.find<QComboBox>("cbReagents")->currentIndex(), reagentEntry);
}

void TestVialEditor::ok_pauseTickedAndCleared()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.click("chkPause");
    f.click("cmdOK");
    // Pause 1 ends the vial line with PAUSE.
    QCOMPARE(f.store().Programs[3].Vials[1].Pause, 1);
    QVERIFY(f.lines("lsVials")[0].endsWith(u"PAUSE"_s));
    // The check box is refilled from the stored step, so the next click clears it and a second Ok
    // stores 0 and CONT.
    QVERIFY(f.find<QCheckBox>("chkPause")->isChecked());
    f.click("chkPause");
    f.click("cmdOK");
    QCOMPARE(f.store().Programs[3].Vials[1].Pause, 0);
    QVERIFY(f.lines("lsVials")[0].endsWith(u"CONT"_s));
}

void TestVialEditor::clickIntoBox_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("empties");
    QTest::addColumn<VialStep>("stored"); // vial 7 after Ok

    // A left click empties each box, so Ok stores 0 h 0 min. Because vial 7's heater is on, the
    // empty degrees become the minimum 4, while reagent 6, agitation 3 and pause 1 stay.
    QTest::newRow("left button empties") << Qt::LeftButton << true << Step(6, 3, 1, 0, 0, 4);
    QTest::newRow("right button keeps the text")
        << Qt::RightButton << false << Step(6, 3, 1, 0, 45, 37);
    QTest::newRow("middle button keeps the text")
        << Qt::MiddleButton << false << Step(6, 3, 1, 0, 45, 37);
}

void TestVialEditor::clickIntoBox()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, empties);
    QFETCH(VialStep, stored);
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    // Vial 7 is used because its degrees box is enabled and holds "37"; a disabled box would not
    // receive the click.
    f.pickLine("lsVials", 6);
    for (const char *box : {"txtHrs", "txtMin", "txtDeg"}) {
        const QString before = f.text(box);
        // Each box must hold text beforehand so that emptying it can be seen.
        QVERIFY(!before.isEmpty());
        QWidget *widget = f.find(box);
        QTest::mouseClick(widget, button, {}, QPoint(8, widget->height() / 2));
        QCOMPARE(f.text(box), empties ? QString() : before);
    }
    f.click("cmdOK");
    QCOMPARE(f.store().Programs[3].Vials[7], stored);
    // The number box is not emptied by a click.
    QTest::mouseClick(f.find("txtReadProgram"), button);
    QCOMPARE(f.text("txtReadProgram"), u"3"_s);
}

void TestVialEditor::boxes_takeOnlyDigitsFromTheKeyboard()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    // The heater is switched on first so that the degrees box is enabled and takes keys.
    f.click("optOn");
    for (const char *box : {"txtHrs", "txtMin", "txtDeg"}) {
        f.click(box);
        // Only the 4 gets through the key filter. Enter then inserts nothing, so the typed "2"
        // follows it as "42", while Backspace still edits.
        f.type(box, u"-a. 4+"_s);
        QTest::keyClick(f.find(box), Qt::Key_Enter);
        f.type(box, u"2"_s);
        QCOMPARE(f.text(box), u"42"_s);
        QTest::keyClick(f.find(box), Qt::Key_Backspace);
        QCOMPARE(f.text(box), u"4"_s);
    }
    f.click("cmdOK");
    // Hours, minutes and degrees all end as 4; 4 is also the lowest degree value Ok allows.
    QCOMPARE(f.store().Programs[3].Vials[1], Step(4, 2, 0, 4, 4, 4));
}

void TestVialEditor::boxes_takeNoTextFromAnInputMethod_data()
{
    // commit is text the input method finishes, preedit is text still being composed, and hours is
    // what the hours box must hold afterwards, starting from a typed "3".
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("hours");

    QTest::newRow("accented letter") << u"\u00E9"_s << QString() << u"3"_s;
    QTest::newRow("minus and digit") << u"-5"_s << QString() << u"3"_s;
    // A full-width digit is refused like a letter; only ASCII digits pass.
    QTest::newRow("full-width digit") << u"\uFF15"_s << QString() << u"3"_s;
    QTest::newRow("being composed") << QString() << u"\u00B4"_s << u"3"_s;
    // An ASCII digit is the one committed text accepted, and it is appended to "3".
    QTest::newRow("digit") << u"5"_s << QString() << u"35"_s;
}

void TestVialEditor::boxes_takeNoTextFromAnInputMethod()
{
    // An input method (a dead key, a compose sequence, an on-screen keyboard)
    // delivers text without key presses, past the boxes' key filter.
    QFETCH(QString, commit);
    QFETCH(QString, preedit);
    QFETCH(QString, hours);
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.click("txtHrs");
    f.type("txtHrs", u"3"_s);

    // The event carries the preedit with no attributes, plus the commit string set next.
    QInputMethodEvent input(preedit, {});
    input.setCommitString(commit);
    QApplication::sendEvent(f.find("txtHrs"), &input);
    QCOMPARE(f.text("txtHrs"), hours);
    f.click("cmdOK");
    // What Ok stores matches the box, so refused input leaves the hours at 3.
    QCOMPARE(f.store().Programs[3].Vials[1].Hrs, hours.toInt());

    // No box for numbers tells an input method that it takes text.
    for (const char *box : {"txtReadProgram", "txtHrs", "txtMin", "txtDeg", "txtRead"}) {
        // The attribute and the ImEnabled query answer both tell the platform not to start an
        // input method for these boxes.
        QVERIFY2(!f.find(box)->testAttribute(Qt::WA_InputMethodEnabled), box);
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImMaximumTextLength);
        QApplication::sendEvent(f.find(box), &query);
        QVERIFY2(!query.value(Qt::ImEnabled).toBool(), box);
        // The length query answers with the box's own maxLength.
        QCOMPARE(query.value(Qt::ImMaximumTextLength), f.find<QLineEdit>(box)->maxLength());
    }
    // By contrast, the program name box takes free text and reports that it accepts an input
    // method.
    QInputMethodQueryEvent name(Qt::ImEnabled);
    QApplication::sendEvent(f.find("txtProgramName"), &name);
    QVERIFY(name.value(Qt::ImEnabled).toBool());
}

void TestVialEditor::otherVialWithoutOk_discardsTypedValues()
{
    MainWindowFixture f(EditorStore());
    f.showProgram(3);
    f.click("txtMin");
    f.type("txtMin", u"33"_s);
    f.click("chkPause");
    // Typed minutes and the pause tick live only in the widgets until Ok, so picking vial 2 drops
    // them and the store keeps vial 1 as it was.
    f.pickLine("lsVials", 1);
    QCOMPARE(f.store().Programs[3].Vials[1], Step(4, 2, 0, 1, 5, 0));
    f.pickLine("lsVials", 0);
    // Back on vial 1 the widgets are reloaded from the store.
    QCOMPARE(f.text("txtMin"), u"05"_s);
    QVERIFY(!f.find<QCheckBox>("chkPause")->isChecked());
}

void TestVialEditor::lmProgram_vialTwelveCountsAndOnlyTwelveLines()
{
    MainWindowFixture f;
    f.showProgram(2); // LM: eight vials of 21 to 28 minutes
    // The LM program lists exactly twelve vial lines, not 24.
    QCOMPARE(f.lines("lsVials").size(), 12);
    f.pickLine("lsVials", 11);
    f.click("txtHrs");
    f.type("txtHrs", u"2"_s);
    f.click("cmdOK");
    QCOMPARE(f.store().Programs[2].Vials[12].Hrs, 2);
    // The eight vials add up to 196 minutes (21 + ... + 28), and 2 h more gives 316 minutes, 05h
    // 16min, so vial 12 counts in the total.
    QCOMPARE(f.text("lblDuration"), u"Total Time: 05h 16min"_s);
    QCOMPARE(f.selectedLine("lsVials"), 11);
}

void TestVialEditor::storedValuesOutsideRanges_shownWithinThem()
{
    // Only a hand-edited store file holds such values; the editor shows what
    // Ok would store and keeps a reagent or agitation it cannot offer.
    ProgramStore store = SampleStore();
    store.Programs[4].Name = FitName("Odd", false);
    // Every field lies outside the editor's ranges: reagent, agitation, pause, hours, minutes and
    // degrees.
    store.Programs[4].Vials[1] = Step(250, 9, 2, 150, -3, 75);
    MainWindowFixture f(store);
    f.showProgram(4);
    // The vial line shows the raw stored values: an unnamed reagent as "(unknown 250)", AG9,
    // 150:-03, 75 degrees, and pause 2 as CONT.
    QCOMPARE(f.lines("lsVials")[0], u"Vial 01: (unknown 250) AG9 150:-03 75\u00B0C CONT"_s);
    // Neither combo has an entry for these values, so both select nothing.
    QCOMPARE(f.find<QComboBox>("cbReagents")->currentIndex(), -1);
    QCOMPARE(f.find<QComboBox>("cbAgit")->currentIndex(), -1);
    // The boxes show the limited values: 150 h becomes 99, -3 min becomes 00, 75 degrees becomes
    // 60.
    QCOMPARE(f.text("txtHrs"), u"99"_s);
    QCOMPARE(f.text("txtMin"), u"00"_s);
    QCOMPARE(f.text("txtDeg"), u"60"_s);
    QVERIFY(!f.find<QCheckBox>("chkPause")->isChecked());

    f.click("cmdOK");
    // Reagent and agitation come back from the record because the combos select nothing, while
    // pause, hours, minutes and degrees take the limited widget values.
    QCOMPARE(f.store().Programs[4].Vials[1], Step(250, 9, 0, 99, 0, 60));
}

QTEST_MAIN(TestVialEditor)
#include "tst_vialeditor.moc"
