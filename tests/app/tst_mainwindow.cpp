/*
 * Qt Test cases that check the main window through a MainWindowFixture, which builds the window
 * and exposes lookups by object name, text and line readers, and click, pick and typing helpers.
 * Each test builds its own fixture, so no window state carries over, and init clears the stored
 * settings before every test. The cases cover pixel geometry derived from twips, fonts, menu
 * captions and shortcuts, accessible names, the values shown before and after the load, how the
 * lists react to mouse input, and how EnableEditing locks and restores controls. Only
 * beforeLoad_initialValues constructs FrmMain directly, with its own store and dialogs, to see the
 * window before the fixture's load.
 */
#include "MainWindowFixture.h"
#include "ui/AppSettings.h"
#include "ui/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The main window's layout, menus, fonts and names, its state before and
// after the load, and the locking of the editor during transfers.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before all cases and init before each one; every slot with a
    // _data twin gets its rows from that twin and runs once per row.
    void initTestCase();
    void init();

    void window_fixedSizeWithPanelAndCaption();
    // Each row names a control, the tab its page is on, the control it is positioned within, and
    // its rectangle in twips.
    void layout_controlsAtTheirTwipsPositions_data();
    void layout_controlsAtTheirTwipsPositions();
    void layout_everyControlInsideItsContainer();
    void layout_spinControlsBesideTheirBoxes();
    void fonts_boldLabelsAndFixedPitchLists();
    void menus_captionsOrderAndShortcuts();
    void menus_exitClosesTheWindow();
    void contextMenus_pasteDisabledAtStart();
    void inputControls_haveAccessibleNames();
    void beforeLoad_initialValues();
    void afterLoad_showsProgramOneAndReagentOne();
    void transferButtons_disabledUntilConnected();
    void lists_ctrlClickOnSelectedLine_keepsItSelected_data();
    void lists_ctrlClickOnSelectedLine_keepsItSelected();
    void lists_onlyTheLeftButtonSelects_data();
    void lists_onlyTheLeftButtonSelects();
    void lists_scrollBarsOpenNoMenuOfTheirOwn_data();
    void lists_scrollBarsOpenNoMenuOfTheirOwn();

    void enableEditing_locksListedControlsOnly();
    void enableEditing_pasteOnlyAfterACopy();
};

void TestMainWindow::initTestCase()
{
    // Test mode points QStandardPaths at test-only locations, so the settings cleared in init are
    // never the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainWindow::init()
{
    // Clearing before each case keeps a value stored by one test from changing what the next one
    // sees at start.
    AppSettings::Open().clear();
}

void TestMainWindow::window_fixedSizeWithPanelAndCaption()
{
    MainWindowFixture f;
    FrmMain &w = f.window();
    // The fixture's window carries the not-connected suffix, while a freshly constructed FrmMain
    // has the bare title (see beforeLoad_initialValues).
    QCOMPARE(w.windowTitle(), u"Quenor - not connected."_s); // the search found no instrument
    // Equal minimum and maximum sizes mean the window cannot be resized; the flags then keep
    // minimize but drop maximize.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    auto *tabs = f.find<QTabWidget>("SSTab1");
    QCOMPARE(tabs->geometry(), TwipsRect(60, 60, 5895, 6315));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), u"Programs"_s);
    QCOMPARE(tabs->tabText(1), u"Reagents"_s);
    QCOMPARE(tabs->currentIndex(), 0);
    // The panel fills the window below the menu bar with the same margin all round.
    const QWidget *central = w.centralWidget();
    // For example, with the tab widget at x = 4 and 393 pixels wide, the central widget must be
    // 393 + 2 × 4 = 401 pixels wide; the height check works the same way with y.
    QCOMPARE(central->width(), tabs->width() + 2 * tabs->x());
    QCOMPARE(central->height(), tabs->height() + 2 * tabs->y());
}

void TestMainWindow::layout_controlsAtTheirTwipsPositions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("container"); // positions are within this control
    QTest::addColumn<QRect>("twips");

    // Latin-1 is enough because every name and container is a plain ASCII object name.
    const auto row = [](const char *name, int tab, const char *container, QRect twips) {
        QTest::newRow(name) << QString::fromLatin1(name) << tab << QString::fromLatin1(container)
                            << twips;
    };
    row("Frame2", 0, "SSTab1", QRect(120, 420, 5655, 1335));
    row("frameProgram", 0, "SSTab1", QRect(120, 1800, 5655, 1155));
    row("lsVials", 0, "SSTab1", QRect(120, 3045, 5655, 1740));
    row("Frame4", 0, "SSTab1", QRect(120, 4860, 5655, 1335));
    row("cbReagents", 0, "Frame4", QRect(120, 300, 1935, 315));
    row("cbAgit", 0, "Frame4", QRect(4080, 300, 1455, 315));
    row("Frame3", 0, "Frame4", QRect(120, 660, 2475, 555));
    row("cmdOK", 0, "Frame4", QRect(3720, 780, 1815, 375));
    row("Frame1", 1, "SSTab1", QRect(120, 420, 5655, 1335));
    row("lsReagents", 1, "SSTab1", QRect(120, 1860, 5655, 3900));
}

void TestMainWindow::layout_controlsAtTheirTwipsPositions()
{
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    MainWindowFixture f;
    // The control's page is made current first so that the test measures the page the user would
    // be looking at.
    f.find<QTabWidget>("SSTab1")->setCurrentIndex(tab);

    auto *control = f.window().findChild<QWidget *>(name);
    auto *within = f.window().findChild<QWidget *>(container);
    // Both lookups must succeed before they are dereferenced below; a misspelt name fails here
    // instead of crashing.
    QVERIFY(control && within);
    const QRect expected = TwipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    // mapTo gives the control's top-left relative to the container even across intermediate
    // widgets, for example Frame3's position within Frame4 or within SSTab1.
    QCOMPARE(QRect(control->mapTo(within, QPoint(0, 0)), control->size()), expected);
}

void TestMainWindow::layout_everyControlInsideItsContainer()
{
    // Nothing is cut off: every visible control lies wholly within its parent,
    // and each label and button is wide enough for its text.
    MainWindowFixture f;
    auto *tabs = f.find<QTabWidget>("SSTab1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Switching tabs only posts the show and layout work; processing events lets the new
        // page's controls become visible with settled geometry before isVisible is read.
        QApplication::processEvents();
        const auto controls = tabs->widget(tab)->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // The viewport and scroll bars of a scroll area are placed by the scroll area itself,
            // so they are not held to the container rule.
            if (!control->isVisible() || control->isWindow() ||
                control->parentWidget()->inherits("QAbstractScrollArea"))
                continue;
            const QRect inside = control->parentWidget()->rect();
            QVERIFY2(inside.contains(control->geometry()), qPrintable(control->objectName()));
            if (auto *label = qobject_cast<QLabel *>(control))
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName()));
            if (auto *button = qobject_cast<QPushButton *>(control)) {
                // The ampersand only marks the mnemonic and is not drawn, so "&Send reagent" is
                // measured as "Send reagent".
                const QString caption = QString(button->text()).remove(u'&');
                const int text = button->fontMetrics().horizontalAdvance(caption);
                // With 8 pixels of slack for the frame, a caption 70 pixels wide needs a button at
                // least 78 pixels wide.
                QVERIFY2(button->width() >= text + 8, qPrintable(button->objectName()));
            }
        }
    }
}

void TestMainWindow::layout_spinControlsBesideTheirBoxes()
{
    MainWindowFixture f;
    const QList<std::tuple<const char *, const char *, int>> pairs = {
        {"txtReadProgram", "VScroll2", 0}, {"txtRead", "VScroll1", 1}};
    for (const auto &[box, spin, tab] : pairs) {
        f.find<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        QApplication::processEvents();
        const QRect boxRect = f.find(box)->geometry();
        const QRect spinRect = f.find(spin)->geometry();
        // With the same parent, both geometries are in the same coordinates, so the edge
        // comparisons below mean something.
        QCOMPARE(f.find(spin)->parentWidget(), f.find(box)->parentWidget());
        // QRect::right() is left + width − 1, so a box at x = 100 that is 50 wide ends at 149, and
        // the spin control must start at 150, touching it without overlap.
        QCOMPARE(spinRect.left(), boxRect.right() + 1);
        QCOMPARE(spinRect.top(), boxRect.top());
        QCOMPARE(spinRect.height(), boxRect.height());
    }
}

void TestMainWindow::fonts_boldLabelsAndFixedPitchLists()
{
    MainWindowFixture f;
    for (const char *name : {"Label1", "Label2", "lblDuration", "txtProgramName", "cbType",
                             "lblReagents", "txtReagent"}) {
        const QFont font = f.find(name)->font();
        QVERIFY2(font.bold(), name);
        // Every label and input here is checked at 8.25 points; only the program frame caption and
        // the two lists use 9.75.
        QCOMPARE(font.pointSizeF(), 8.25);
    }
    for (const char *name : {"Label7", "txtReadProgram", "cmdCopy", "cmdPaste", "cmdDelete",
                             "cbReagents", "txtHrs", "cmdOK", "chkPause"}) {
        const QFont font = f.find(name)->font();
        QVERIFY2(!font.bold(), name);
        QCOMPARE(font.pointSizeF(), 8.25);
    }
    const QFont caption = f.find("frameProgram")->font();
    QVERIFY(caption.bold());
    QCOMPARE(caption.pointSizeF(), 9.75);
    for (const char *name : {"lsVials", "lsReagents"}) {
        // Every character as wide as any other, so that the lines form columns.
        // (QFontInfo::fixedPitch() is not reliable for every monospaced font.)
        const QFontMetrics metrics(f.find(name)->font());
        // These are the characters the list lines are made of (the "W" of a name, the dot, the
        // colon, the space, the degree sign, the quotes); each must be as wide as 'i'. Iterating
        // the QString yields its characters without a terminating null.
        for (QChar c : u"W.: °\""_s)
            QVERIFY2(metrics.horizontalAdvance(c) == metrics.horizontalAdvance(u'i'), name);
        QCOMPARE(f.find(name)->font().pointSizeF(), 9.75);
    }
}

void TestMainWindow::menus_captionsOrderAndShortcuts()
{
    MainWindowFixture f;
    const QList<QAction *> bar = f.window().menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), u"&File"_s);
    QCOMPARE(bar[0]->menu()->objectName(), u"mnFile"_s);
    QCOMPARE(bar[1]->text(), u"&Help"_s);
    QCOMPARE(bar[1]->menu()->objectName(), u"mnHelp"_s);

    // Each entry becomes "objectName=text"; separators have empty text, so they show up as
    // "mnSep2=" and so on, which also pins their order.
    const auto items = [](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            list.append(action->objectName() + u'=' + action->text());
        return list;
    };
    QCOMPARE(items(f.find<QMenu>("mnFile")),
             (QStringList{
                 u"mnImport=&Import Program..."_s, u"mnExport=Export &Program..."_s, u"mnSep2="_s,
                 u"mnPrint=P&rint..."_s, u"mnPrintPreview=Print Pre&view..."_s, u"mnSep3="_s,
                 u"mnReadAll=Read All from Quenor..."_s, u"mnSendAll=Send All to Quenor..."_s,
                 u"mnSendChanged=Send Changed to Quenor..."_s, u"mnSep6="_s,
                 u"mnCompare=Compare with Quenor..."_s, u"mnCompareFile=Compare with File..."_s,
                 u"mnSep5="_s, u"mnSettings=&Settings..."_s, u"mnSep="_s, u"mnExit=&Exit"_s}));
    QCOMPARE(items(f.find<QMenu>("mnHelp")),
             (QStringList{u"mnRequirements=System Requirements..."_s, u"mnSep4="_s,
                          u"mnAbout=&About..."_s}));
    // Print is the only menu item whose shortcut is checked here.
    QCOMPARE(f.find<QAction>("mnPrint")->shortcut(), QKeySequence(u"Ctrl+P"_s));
    QVERIFY(f.find<QAction>("mnSep2")->isSeparator());
    QCOMPARE(items(f.find<QMenu>("mnVial")),
             (QStringList{u"mnCopy=&Copy"_s, u"mnPaste=&Paste"_s, u"mnDelete=&Delete"_s}));
    QCOMPARE(items(f.find<QMenu>("mnReagent")),
             (QStringList{u"mnReagentCopy=&Copy"_s, u"mnReagentPaste=&Paste"_s,
                          u"mnReagentDelete=&Delete"_s}));
    // The context menus are not part of the menu bar.
    QVERIFY(!bar.contains(f.find<QMenu>("mnVial")->menuAction()));
}

void TestMainWindow::menus_exitClosesTheWindow()
{
    MainWindowFixture f;
    QVERIFY(f.window().isVisible());
    f.find<QAction>("mnExit")->trigger();
    QVERIFY(!f.window().isVisible());
    // dialogs() records every dialog the window shows, so a count of zero means Exit closed the
    // window without asking anything.
    QCOMPARE(f.dialogs().shown().size(), 0);
}

void TestMainWindow::contextMenus_pasteDisabledAtStart()
{
    MainWindowFixture f;
    // Copy and Delete start enabled, while both Paste actions and the Paste button stay disabled
    // until something has been copied.
    QVERIFY(f.find<QAction>("mnCopy")->isEnabled());
    QVERIFY(!f.find<QAction>("mnPaste")->isEnabled());
    QVERIFY(f.find<QAction>("mnDelete")->isEnabled());
    QVERIFY(!f.find<QAction>("mnReagentPaste")->isEnabled());
    QVERIFY(!f.find("cmdPaste")->isEnabled());
}

void TestMainWindow::inputControls_haveAccessibleNames()
{
    MainWindowFixture f;
    const QList<std::pair<const char *, QString>> expected = {{"txtReadProgram", u"Program:"_s},
                                                              {"VScroll2", u"Program:"_s},
                                                              {"txtProgramName", u"Program Name"_s},
                                                              {"cbType", u"Program Type"_s},
                                                              {"lsVials", u"Vials"_s},
                                                              {"cbReagents", u"Reagent"_s},
                                                              {"txtHrs", u"Time: h"_s},
                                                              {"txtMin", u"min"_s},
                                                              {"cbAgit", u"Agitation"_s},
                                                              {"txtDeg", u"\u00B0C"_s},
                                                              {"txtRead", u"Reagent:"_s},
                                                              {"VScroll1", u"Reagent:"_s},
                                                              {"lsReagents", u"Reagents"_s}};
    // The spin controls share the accessible name of the box they step, so a screen reader
    // announces both the same way.
    for (const auto &[name, accessible] : expected)
        QCOMPARE(f.find(name)->accessibleName(), accessible);
    // The reagent name box is named by its caption, which follows the reagent.
    QCOMPARE(f.find<QLabel>("lblReagents")->buddy(), f.find("txtReagent"));
    QCOMPARE(f.find<QLabel>("Label2")->buddy(), f.find("txtProgramName"));
}

void TestMainWindow::beforeLoad_initialValues()
{
    ProgramStore store;
    ScriptedDialogs dialogs;
    // Built without the fixture, so the window is seen in its constructed state: blank defaults,
    // an empty type combo and no connection suffix in the title.
    FrmMain w(store, dialogs, MainWindowFixture::ReplyPeriodMs);
    QCOMPARE(w.windowTitle(), u"Quenor"_s);
    const auto text = [&w](const char *name) {
        return w.findChild<QLineEdit *>(QLatin1StringView(name))->text();
    };
    QCOMPARE(text("txtReadProgram"), u"1"_s);
    QCOMPARE(text("txtHrs"), u"00"_s);
    QCOMPARE(text("txtMin"), u"00"_s);
    // "--" stands in the temperature box while it is disabled, and no program type exists yet.
    QCOMPARE(text("txtDeg"), u"--"_s);
    QCOMPARE(text("txtRead"), u"1"_s);
    QVERIFY(!w.findChild<QLineEdit *>(u"txtDeg"_s)->isEnabled());
    QVERIFY(w.findChild<QRadioButton *>(u"optOff"_s)->isChecked());
    QVERIFY(!w.findChild<QRadioButton *>(u"optOn"_s)->isChecked());
    QVERIFY(!w.findChild<QCheckBox *>(u"chkPause"_s)->isChecked());
    QVERIFY(w.findChild<QPushButton *>(u"cmdOK"_s)->isEnabled());
    QCOMPARE(w.findChild<QGroupBox *>(u"frameProgram"_s)->title(), u"Program 01"_s);
    QCOMPARE(w.findChild<QLabel *>(u"lblDuration"_s)->text(), u"Total Time: 00h 00min"_s);
    QCOMPARE(w.findChild<QLabel *>(u"lblReagents"_s)->text(), u"Reagent 001:"_s);
    QCOMPARE(w.findChild<QLabel *>(u"lblPercent2"_s)->text(), QString());
    QCOMPARE(w.findChild<QComboBox *>(u"cbType"_s)->count(), 0);
    QCOMPARE(w.findChild<QProgressBar *>(u"pbPrograms"_s)->value(), 0);
}

void TestMainWindow::afterLoad_showsProgramOneAndReagentOne()
{
    MainWindowFixture f;
    QCOMPARE(f.find<QGroupBox>("frameProgram")->title(), u"Program 01"_s);
    QCOMPARE(f.text("txtProgramName"), u"Overnight"_s);
    QCOMPARE(f.find<QComboBox>("cbType")->currentText(), u"EM"_s);
    QCOMPARE(f.lines("lsVials").size(), 24);
    // The line packs vial number, reagent, agitation level, time, temperature and mode; its fields
    // should agree with the editor checks below.
    QCOMPARE(f.lines("lsVials")[0], u"Vial 01: Formalin 10%  AG2 02:00 37\u00B0C CONT"_s);
    QCOMPARE(f.selectedLine("lsVials"), 0);
    // The reagent combo is indexed by reagent number minus one: item 0 is "001" and item 199 is
    // "200", so index 1 is reagent 002.
    QCOMPARE(f.find<QComboBox>("cbReagents")->currentIndex(), 1);
    // The hours box shows "2" without padding, although the vial line shows "02:00".
    QCOMPARE(f.text("txtHrs"), u"2"_s);
    QCOMPARE(f.text("txtMin"), u"00"_s);
    QCOMPARE(f.text("txtDeg"), u"37"_s);
    QCOMPARE(f.text("lblDuration"), u"Total Time: 16h 45min"_s);

    const QStringList agitation = {u"AG0: off"_s,    u"AG1: 0,25Hz"_s, u"AG2: 0,50Hz"_s,
                                   u"AG3: 1,00Hz"_s, u"AG4: 2,00Hz"_s, u"AG5: 3,00Hz"_s};
    auto *cbAgit = f.find<QComboBox>("cbAgit");
    for (int i = 0; i < agitation.size(); ++i)
        QCOMPARE(cbAgit->itemText(i), agitation[i]);
    QCOMPARE(cbAgit->count(), 6);
    QCOMPARE(cbAgit->currentIndex(), 2);
    auto *cbType = f.find<QComboBox>("cbType");
    QCOMPARE(cbType->count(), 2);
    QCOMPARE(cbType->itemText(0), u"LM"_s);
    QCOMPARE(cbType->itemText(1), u"EM"_s);
    auto *cbReagents = f.find<QComboBox>("cbReagents");
    QCOMPARE(cbReagents->count(), 200);
    // Reagent names are padded with spaces to a fixed width, so in the fixed-pitch list the
    // entries line up in columns.
    QCOMPARE(cbReagents->itemText(0), u"001: EMPTY        "_s);
    QCOMPARE(cbReagents->itemText(199), u"200:              "_s);

    const QStringList reagents = f.lines("lsReagents");
    QCOMPARE(reagents.size(), 200);
    QCOMPARE(reagents[2], u"Reagent 003: \"Water        \""_s);
    QCOMPARE(f.selectedLine("lsReagents"), 0);
    QCOMPARE(f.text("lblReagents"), u"Reagent 001:"_s);
    QCOMPARE(f.text("txtReagent"), u"EMPTY"_s);
    QCOMPARE(f.text("txtRead"), u"1"_s);
    // The focus is not pulled onto the hidden tab by the load.
    QVERIFY(!f.find("txtReagent")->hasFocus());
}

void TestMainWindow::transferButtons_disabledUntilConnected()
{
    MainWindowFixture f;
    for (const char *name :
         {"cmdReadProgram", "cmdSendProgram", "cmdReadAllReagents", "cmdReadReagents", "cmdSend"})
        QVERIFY2(!f.find(name)->isEnabled(), name);
    QVERIFY(!f.find<QAction>("mnReadAll")->isEnabled());
    QVERIFY(!f.find<QAction>("mnSendAll")->isEnabled());
    QCOMPARE(f.find<QPushButton>("cmdReadProgram")->text(), u"Read from Quenor"_s);
    QCOMPARE(f.find<QPushButton>("cmdSendProgram")->text(), u"Send to Quenor"_s);
    QCOMPARE(f.find<QPushButton>("cmdReadReagents")->text(), u"Read from Quenor"_s);
    QCOMPARE(f.find<QPushButton>("cmdReadAllReagents")->text(), u"Read ALL from Quenor"_s);
    QCOMPARE(f.find<QPushButton>("cmdSend")->text(), u"&Send reagent"_s);
}

void TestMainWindow::lists_ctrlClickOnSelectedLine_keepsItSelected_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box"); // shows the selected line's entry
    QTest::addColumn<QString>("shown");

    // The box column gives the editor field that shows the selected line's entry: for vial 3 the
    // minutes are 15, for reagent 3 the name is Water.
    QTest::newRow("vials") << u"lsVials"_s << 0 << u"txtMin"_s << u"15"_s;
    QTest::newRow("reagents") << u"lsReagents"_s << 1 << u"txtReagent"_s << u"Water"_s;
}

void TestMainWindow::lists_ctrlClickOnSelectedLine_keepsItSelected()
{
    // Ok, paste and delete act on the selected line; it must stay in view as
    // selected, whatever the user clicks.
    QFETCH(QString, list);
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(QString, shown);
    MainWindowFixture f;
    f.clickTab(tab);
    // find takes a const char*, so the Latin-1 bytes are kept in a named QByteArray; constData()
    // stays valid only while it lives.
    const QByteArray name = list.toLatin1();
    auto *lines = f.find<QListWidget>(name.constData());
    f.pickLine(name.constData(), 2);
    const QPoint line3 = lines->visualItemRect(lines->item(2)).center();

    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::ControlModifier, line3);
        QCOMPARE(lines->selectedItems(), QList<QListWidgetItem *>{lines->item(2)});
        QCOMPARE(f.selectedLine(name.constData()), 2);
        QCOMPARE(f.text(box.toLatin1().constData()), shown);
    }

    // Ctrl+click on another line selects that line only.
    const QPoint line5 = lines->visualItemRect(lines->item(4)).center();
    // Ctrl+click on a different line must not extend the selection to two lines.
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::ControlModifier, line5);
    QCOMPARE(lines->selectedItems(), QList<QListWidgetItem *>{lines->item(4)});
    QCOMPARE(f.selectedLine(name.constData()), 4);
}

void TestMainWindow::lists_onlyTheLeftButtonSelects_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("box"); // shows the selected line's entry
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");

    QTest::newRow("vials, middle") << u"lsVials"_s << 0 << u"txtMin"_s << Qt::MiddleButton << false;
    QTest::newRow("vials, middle double")
        << u"lsVials"_s << 0 << u"txtMin"_s << Qt::MiddleButton << true;
    QTest::newRow("vials, back") << u"lsVials"_s << 0 << u"txtMin"_s << Qt::BackButton << false;
    QTest::newRow("reagents, middle")
        << u"lsReagents"_s << 1 << u"txtReagent"_s << Qt::MiddleButton << false;
}

void TestMainWindow::lists_onlyTheLeftButtonSelects()
{
    // Selecting a line loads it into the editor below, over what was typed there.
    QFETCH(QString, list);
    QFETCH(int, tab);
    QFETCH(QString, box);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    MainWindowFixture f;
    f.clickTab(tab);
    const QByteArray name = list.toLatin1();
    const QByteArray boxName = box.toLatin1();
    auto *lines = f.find<QListWidget>(name.constData());
    f.pickLine(name.constData(), 2);
    f.erase(boxName.constData());
    f.type(boxName.constData(), u"3"_s);

    const QPoint line5 = lines->visualItemRect(lines->item(4)).center();
    // Empty modifiers ({}) make these plain clicks with the row's button; the double-click row
    // checks that the second press selects nothing either.
    if (doubleClick)
        QTest::mouseDClick(lines->viewport(), button, {}, line5);
    else
        QTest::mouseClick(lines->viewport(), button, {}, line5);
    QCOMPARE(f.selectedLine(name.constData()), 2);
    QCOMPARE(lines->selectedItems(), QList<QListWidgetItem *>{lines->item(2)});
    QCOMPARE(f.text(boxName.constData()), u"3"_s);

    f.pickLine(name.constData(), 4); // the left button still does
    QCOMPARE(f.selectedLine(name.constData()), 4);
}

void TestMainWindow::lists_scrollBarsOpenNoMenuOfTheirOwn_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("tab");
    QTest::newRow("vials") << u"lsVials"_s << 0;
    QTest::newRow("reagents") << u"lsReagents"_s << 1;
}

void TestMainWindow::lists_scrollBarsOpenNoMenuOfTheirOwn()
{
    QFETCH(QString, list);
    QFETCH(int, tab);
    MainWindowFixture f;
    f.clickTab(tab);
    auto *lines = f.find<QListWidget>(list.toLatin1().constData());
    // QScrollBar normally answers a context menu event with a built-in scroll menu, so both bars
    // of each list are tried.
    for (QScrollBar *bar : {lines->verticalScrollBar(), lines->horizontalScrollBar()}) {
        // A menu would run its own event loop inside the event; close it from there.
        QStringList opened;
        // The zero timer fires inside the popup's own event loop if a menu opens, records the
        // first action's text (or the popup's name), and closes it so sendEvent returns; with no
        // popup it fires during processEvents below and does nothing.
        QTimer::singleShot(0, this, [&opened] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                const auto *menu = qobject_cast<QMenu *>(popup);
                opened.append(menu && !menu->actions().isEmpty() ? menu->actions().first()->text()
                                                                 : popup->objectName());
                popup->close();
            }
        });
        const QPoint at(bar->width() / 2, bar->height() / 2);
        // A synthetic mouse-reason context menu event at the bar's centre, with the matching
        // global position.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &rightClick);
        QApplication::processEvents();
        // An empty list means no popup opened at all; the list still reports which menu it was if
        // one did.
        QCOMPARE(opened, QStringList());
        QVERIFY(!QApplication::activePopupWidget());
    }
}

void TestMainWindow::enableEditing_locksListedControlsOnly()
{
    MainWindowFixture f;
    const QList<const char *> locked = {"cmdReadAllReagents",
                                        "cmdReadReagents",
                                        "cmdSend",
                                        "txtReadProgram",
                                        "VScroll2",
                                        "cmdSendProgram",
                                        "cmdOK",
                                        "cmdReadProgram",
                                        "cmdCopy",
                                        "cmdDelete",
                                        "lsVials",
                                        "txtProgramName",
                                        "cbType"};
    const QList<const char *> untouched = {"SSTab1",   "lsReagents", "txtReagent", "txtRead",
                                           "VScroll1", "cbReagents", "txtHrs",     "txtMin",
                                           "cbAgit",   "optOff",     "optOn",      "chkPause"};

    // Locking disables the transfer buttons, the program editor and the vial list, but leaves the
    // reagent editor, the tabs and the vial settings usable.
    f.window().EnableEditing(false);
    for (const char *name : locked)
        QVERIFY2(!f.find(name)->isEnabled(), name);
    for (const char *name : untouched)
        QVERIFY2(f.find(name)->isEnabled(), name);
    // Both top menus are disabled through their menu actions, while the vial context menu's Copy
    // stays enabled.
    QVERIFY(!f.find<QMenu>("mnFile")->menuAction()->isEnabled());
    QVERIFY(!f.find<QMenu>("mnHelp")->menuAction()->isEnabled());
    QVERIFY(f.find<QAction>("mnCopy")->isEnabled());

    // Unlocking re-enables every locked control and both menus.
    f.window().EnableEditing(true);
    for (const char *name : locked)
        QVERIFY2(f.find(name)->isEnabled(), name);
    QVERIFY(f.find<QMenu>("mnFile")->menuAction()->isEnabled());
    QVERIFY(f.find<QMenu>("mnHelp")->menuAction()->isEnabled());
}

void TestMainWindow::enableEditing_pasteOnlyAfterACopy()
{
    MainWindowFixture f;
    // A lock and unlock with nothing copied must not turn Paste on.
    f.window().EnableEditing(false);
    f.window().EnableEditing(true);
    QVERIFY(!f.find("cmdPaste")->isEnabled());

    f.click("cmdCopy");
    QVERIFY(f.find("cmdPaste")->isEnabled());
    // After a copy, Paste goes off with the lock and comes back on unlock, so EnableEditing(true)
    // restores Paste from whether a copy was made instead of enabling it blindly.
    f.window().EnableEditing(false);
    QVERIFY(!f.find("cmdPaste")->isEnabled());
    f.window().EnableEditing(true);
    QVERIFY(f.find("cmdPaste")->isEnabled());
}

// QTEST_MAIN creates the application object and runs the slots; the .moc include below is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
