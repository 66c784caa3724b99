/*
 * Tests of the application's start, window placement and shutdown, run through QuenorApp on a
 * temporary folder with dialogs answered by ScriptedDialogs. StartWatcher filters the
 * application's events from before start(). At each value of the loading window's bar it records a
 * StartSnapshot of what the main window has filled so far, so the order of the loading steps can
 * be checked after start() returns. Position tests write settings before the start and read them
 * after a close. The KeepOnScreen tests check the function alone on a fixed 800 by 600 screen and
 * on a real window sized from the primary screen.
 */
#include "AppFixture.h"
#include "FileBytes.h"
#include "IsolatedPorts.h"
#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"
#include "app/EditorTexts.h"
#include "app/FrmMain.h"
#include "app/KeepOnScreen.h"
#include "app/QuenorApp.h"
#include "ui/AppSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the first top-level widget with that object name, or null when none exists.
QWidget *TopLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name)
            return widget;
    }
    return nullptr;
}

// Names of the top-level widgets that are visible at the moment of the call.
QStringList VisibleWindows()
{
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names.append(widget->objectName());
    }
    return names;
}

// What the start had done when the loading window's bar took a value.
struct StartSnapshot
{
    // The bar value that triggered the snapshot; the counts below stay -1 when the main window did
    // not exist yet.
    int bar = 0;
    bool loadVisible = false;
    bool mainVisible = false;
    int agitations = -1, reagentLines = -1, reagentChoices = -1, types = -1, vialLines = -1;
    QString reagentCaption, programCaption;
    QByteArray program1Name;
};

// Watches the windows of the start: follows the loading window's bar as soon
// as the window shows, and notes what was visible when the main window showed.
class StartWatcher : public QObject
{
public:
    explicit StartWatcher(QuenorApp &app)
        : m_app(app)
    {
        // Installed on the application, so it sees the events of every object, including windows
        // created later inside start().
        qApp->installEventFilter(this);
    }
    ~StartWatcher() override { qApp->removeEventFilter(this); }

    QList<StartSnapshot> snapshots;
    QRect loadGeometry;
    QString loadLabel;
    bool loadFrameless = false;
    // Both stay -1 if the loading window never showed with its bar.
    int barWhenLoadShown = -1, barMaximum = -1;
    QStringList windowsWhenMainShown;
    // The bar's last value when the main window showed, or -1 if the bar had not changed by then.
    int barWhenMainShown = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only Show events matter, and returning false always lets the event go on to its
        // receiver.
        if (event->type() != QEvent::Show)
            return false;
        if (watched->objectName() == u"frmLoad") {
            auto *bar = watched->findChild<QProgressBar *>(QStringLiteral("pbLoad"));
            // m_bar ensures that only the first show of a loading window is recorded and
            // connected, so a second show would not double the snapshots.
            if (bar && !m_bar) {
                m_bar = bar;
                auto *load = static_cast<QWidget *>(watched);
                // frameGeometry covers the whole window, so the size and centre checks are on its
                // outer edge.
                loadGeometry = load->frameGeometry();
                loadLabel = load->findChild<QLabel *>(QStringLiteral("Label1"))->text();
                loadFrameless = load->windowFlags().testFlag(Qt::FramelessWindowHint);
                barWhenLoadShown = bar->value();
                barMaximum = bar->maximum();
                // Connected to the bar itself, so a snapshot is taken at each value the start
                // sets, before the start goes on.
                connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
                    snapshots.append(snapshot(value));
                    m_lastBar = value;
                });
            }
        } else if (watched->objectName() == u"frmMain") {
            // Taken while the main window's own Show event is handled, so the main window already
            // counts as visible.
            windowsWhenMainShown = VisibleWindows();
            barWhenMainShown = m_lastBar;
        }
        return false;
    }

private:
    StartSnapshot snapshot(int value) const
    {
        StartSnapshot s;
        s.bar = value;
        QWidget *load = TopLevel(QStringLiteral("frmLoad"));
        s.loadVisible = load && load->isVisible();
        QWidget *main = TopLevel(QStringLiteral("frmMain"));
        if (!main)
            return s;
        s.mainVisible = main->isVisible();
        // A name that is not a combo box is looked up as a list widget, so each name passed must
        // be one of the two.
        const auto count = [main](const char *name) {
            if (auto *combo = main->findChild<QComboBox *>(QLatin1StringView(name)))
                return combo->count();
            return main->findChild<QListWidget *>(QLatin1StringView(name))->count();
        };
        s.agitations = count("cbAgit");
        s.reagentLines = count("lsReagents");
        s.reagentChoices = count("cbReagents");
        s.types = count("cbType");
        s.vialLines = count("lsVials");
        s.reagentCaption = main->findChild<QLabel *>(QStringLiteral("lblReagents"))->text();
        s.programCaption = main->findChild<QGroupBox *>(QStringLiteral("frameProgram"))->title();
        // Read from the application's store rather than the window, so it shows when the programs
        // were loaded.
        s.program1Name = m_app.store().Programs[1].Name;
        return s;
    }

    QuenorApp &m_app;
    QProgressBar *m_bar = nullptr;
    int m_lastBar = -1;
};

} // namespace

using namespace Qt::StringLiterals;

// The start sequence, the window position and the shutdown, run as the
// program runs them.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void start_noticeFirstThenLoadingWindowThenMainWindow();
    void start_loadingBarStepsWithTheLoad();
    void start_withoutStoreFile_showsEmptyStoreAndWritesNothing();
    void startAndShutdown_neverWriteTheStoreFile();

    void position_firstStart_isCentred();
    void position_savedSettings_restored_data();
    void position_savedSettings_restored();
    void keepOnScreen_data();
    void keepOnScreen();
    void keepOnScreen_window_data();
    void keepOnScreen_window();

    void shutdown_savesPositionAsTwipsAndEnds_data();
    void shutdown_savesPositionAsTwipsAndEnds();
    void shutdown_minimised_keepsSavedPosition();

private:
    // A fresh folder for each test, created in init, holds the store file and anything the
    // application writes.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestStartup::init()
{
    AppSettings::Open().clear();
    // Replacing the pointer deletes the previous test's folder together with its files.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    IsolatePorts(m_folder->path());
}

void TestStartup::start_noticeFirstThenLoadingWindowThenMainWindow()
{
    WriteStoreFile(SampleStore(), m_folder->path());
    ScriptedDialogs dialogs;
    // Starts with a marker, so the check below also proves the notice callback ran.
    QStringList windowsDuringNotice{QStringLiteral("not asked")};
    // Called while the notice is up, to record which windows are visible at that moment.
    dialogs.onShown = [&](const ScriptedDialogs::Shown &) {
        windowsDuringNotice = VisibleWindows();
    };
    dialogs.answer(Dialogs::Answer::Ok);

    QuenorApp app(dialogs, m_folder->path());
    StartWatcher watcher(app);
    app.start();

    QCOMPARE(dialogs.shown().size(), 1);
    const ScriptedDialogs::Shown &notice = dialogs.last();
    QCOMPARE(notice.title, QStringLiteral("Quenor"));
    QCOMPARE(notice.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(notice.buttons, Dialogs::Buttons::Ok);
    QCOMPARE(
        notice.text,
        QStringLiteral("IMPORTANT INFORMATION!\r\n"
                       "\r\n"
                       "For safe data transfer via the PC software,\r\n"
                       "the Quenor must be in configuration mode.\r\n"
                       "\r\n"
                       "To do this:\r\n"
                       "Switch on the Quenor and immediately press the PROG button.          \r\n"
                       "Execute data transfer.\r\n"
                       "After data transfer has been completed,\r\n"
                       "leave the configuration mode by pressing the STOP button.\r\n"
                       "\r\n"
                       "NEVER execute data transfer when the Quenor is in standby\r\n"
                       "or when a program is running!"));
    QVERIFY(dialogs.scriptFinished());
    // No window was visible while the notice was up, so the notice comes before the loading
    // window.
    QCOMPARE(windowsDuringNotice, QStringList());

    // The loading window was gone, its bar full, when the main window appeared.
    QCOMPARE(watcher.windowsWhenMainShown, QStringList{QStringLiteral("frmMain")});
    QCOMPARE(watcher.barWhenMainShown, 5);
    // After start() the loading window is no longer among the top-level widgets.
    QVERIFY(!TopLevel(QStringLiteral("frmLoad")));

    FrmMain *main = app.mainWindow();
    QVERIFY(main->isVisible());
    QCOMPARE(main->windowTitle(), QStringLiteral("Quenor - not connected."));
    QCOMPARE(main->findChild<QGroupBox *>(QStringLiteral("frameProgram"))->title(),
             QStringLiteral("Program 01"));
    QCOMPARE(main->findChild<QLineEdit *>(QStringLiteral("txtProgramName"))->text(),
             QStringLiteral("Overnight"));
    QCOMPARE(main->findChild<QListWidget *>(QStringLiteral("lsVials"))->currentRow(), 0);
}

void TestStartup::start_loadingBarStepsWithTheLoad()
{
    WriteStoreFile(SampleStore(), m_folder->path());
    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    StartWatcher watcher(app);
    app.start();

    // A small window without title bar in the middle of the screen.
    QCOMPARE(watcher.loadGeometry.size(), QSize(250, 63));
    QCOMPARE(watcher.loadGeometry.center(), QGuiApplication::primaryScreen()->geometry().center());
    QVERIFY(watcher.loadFrameless);
    QCOMPARE(watcher.loadLabel, u"Loading..."_s);
    QCOMPARE(watcher.barWhenLoadShown, 0);
    QCOMPARE(watcher.barMaximum, 5);

    const QList<StartSnapshot> &s = watcher.snapshots;
    // Five bar steps, valued 1 to 5, each taken while the loading window was visible and before
    // the main window was.
    QCOMPARE(s.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(s[i].bar, i + 1);
        QVERIFY(s[i].loadVisible);
        QVERIFY(!s[i].mainVisible);
    }
    // 1: after the device search, before the store load.
    QCOMPARE(s[0].agitations, 0);
    QCOMPARE(s[0].reagentLines, 0);
    // 2: the agitation list is filled, the reagents come next.
    QCOMPARE(s[1].agitations, 6);
    QCOMPARE(s[1].reagentLines, 0);
    // 3: the reagent lists are filled and reagent 1 is shown; no program read yet.
    QCOMPARE(s[2].reagentLines, 200);
    QCOMPARE(s[2].reagentChoices, 200);
    QCOMPARE(s[2].reagentCaption, QStringLiteral("Reagent 001:"));
    // At step 3 program 1's name still reads as empty through FitName, so the programs were not
    // loaded yet.
    QVERIFY(FitName(s[2].program1Name, true).isEmpty());
    // 4: the programs are read; the type list is still empty and nothing is shown.
    QCOMPARE(s[3].program1Name, QByteArray("Overnight    "));
    QCOMPARE(s[3].types, 0);
    QCOMPARE(s[3].vialLines, 0);
    // 5: the type list is filled and program 1 is shown.
    QCOMPARE(s[4].types, 2);
    // Step 5 shows program 1, which is EM in the sample store, so there are 24 vial lines.
    QCOMPARE(s[4].vialLines, 24);
    QCOMPARE(s[4].programCaption, QStringLiteral("Program 01"));
}

void TestStartup::start_withoutStoreFile_showsEmptyStoreAndWritesNothing()
{
    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    // No store file was written to the folder, so the start has nothing to read.
    app.start();
    FrmMain *main = app.mainWindow();

    auto *vials = main->findChild<QListWidget *>(QStringLiteral("lsVials"));
    QCOMPARE(vials->count(), 24);
    // An empty step's line: a blank reagent name, AG0, 00:00, "--" for the temperature, and CONT.
    QCOMPARE(vials->item(0)->text(),
             QString::fromUtf8("Vial 01:               AG0 00:00 --\u00B0C CONT"));
    QCOMPARE(main->findChild<QLineEdit *>(QStringLiteral("txtProgramName"))->text(), QString());
    QCOMPARE(main->findChild<QComboBox *>(QStringLiteral("cbType"))->currentText(),
             QStringLiteral("EM"));
    QCOMPARE(main->findChild<QListWidget *>(QStringLiteral("lsReagents"))->item(199)->text(),
             QStringLiteral("Reagent 200: \"             \""));

    // Closing must not leave any file in the folder, not even an empty store.
    main->close();
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestStartup::startAndShutdown_neverWriteTheStoreFile()
{
    WriteStoreFile(SampleStore(), m_folder->path());
    const QString path = m_folder->filePath(QStringLiteral("Quenor.ini"));
    // The bytes and the modification time are taken before the start, so both can be compared
    // after the shutdown.
    const QByteArray before = FileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    app.start();
    // Editing changes the store in memory only.
    auto *name = app.mainWindow()->findChild<QLineEdit *>(QStringLiteral("txtProgramName"));
    // The typed X lands after "Overnight" and fits within the store's 13 padded bytes.
    QTest::keyClicks(name, QStringLiteral("X"));
    QCOMPARE(app.store().Programs[1].Name, QByteArray("OvernightX   "));
    app.mainWindow()->close();

    // The file keeps its bytes and its time, so the edit stayed in memory.
    QCOMPARE(FileBytes(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("Quenor.ini")});
}

void TestStartup::position_firstStart_isCentred()
{
    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    app.start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = app.mainWindow()->frameGeometry();
    // Centred by integer division of the space left over. For example, a 1920 by 1080 screen with
    // a 400 by 300 frame gives top 390 and left 760.
    QCOMPARE(frame.top(), (screen.height() - frame.height()) / 2);
    QCOMPARE(frame.left(), (screen.width() - frame.width()) / 2);
}

void TestStartup::position_savedSettings_restored_data()
{
    QTest::addColumn<QVariant>("top");
    QTest::addColumn<QVariant>("left");
    // "far" means the frame rests against the bottom or right edge of the screen.
    QTest::addColumn<QString>("expectTop"); // "centre", "far" (bottom or right edge) or pixels
    QTest::addColumn<QString>("expectLeft");

    // Saved values are twips at 15 per pixel: 1500 gives 100 and 3000 gives 200.
    QTest::newRow("twips") << QVariant(u"1500"_s) << QVariant(u"3000"_s) << u"100"_s << u"200"_s;
    // Fractions round to the nearest pixel: 1507.4 / 15 = 100.49 gives 100, and 2992.6 / 15 =
    // 199.51 gives 200.
    QTest::newRow("fraction") << QVariant(u"1507.4"_s) << QVariant(u"2992.6"_s) << u"100"_s
                              << u"200"_s;
    // Values beyond the screen stop at its edge: far below gives the bottom, and -500 gives 0.
    QTest::newRow("below the screen")
        << QVariant(u"99999"_s) << QVariant(u"-500"_s) << u"far"_s << u"0"_s;
    QTest::newRow("past bottom right")
        << QVariant(u"99999"_s) << QVariant(u"99999"_s) << u"far"_s << u"far"_s;
    // A missing value centres only its own axis, while 750 twips still puts the top at 50.
    QTest::newRow("top only") << QVariant(u"750"_s) << QVariant() << u"50"_s << u"centre"_s;
    QTest::newRow("not numbers") << QVariant(u"abc"_s) << QVariant(u"12px"_s) << u"centre"_s
                                 << u"centre"_s;
    QTest::newRow("empty") << QVariant(QString()) << QVariant(u" "_s) << u"centre"_s << u"centre"_s;
    QTest::newRow("not finite") << QVariant(u"nan"_s) << QVariant(u"inf"_s) << u"centre"_s
                                << u"centre"_s;
    // 1e300 and -1e300 are finite numbers, so they are held to the far edge and to 0 rather than
    // centred.
    QTest::newRow("huge") << QVariant(u"1e300"_s) << QVariant(u"-1e300"_s) << u"far"_s << u"0"_s;
}

void TestStartup::position_savedSettings_restored()
{
    QFETCH(QVariant, top);
    QFETCH(QVariant, left);
    QFETCH(QString, expectTop);
    QFETCH(QString, expectLeft);
    {
        QSettings settings = AppSettings::Open();
        // An invalid QVariant writes no setting at all, which is different from the empty string
        // in the "empty" row.
        if (top.isValid())
            settings.setValue(AppSettings::MainTop, top);
        if (left.isValid())
            settings.setValue(AppSettings::MainLeft, left);
    }

    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    app.start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = app.mainWindow()->frameGeometry();
    QCOMPARE(frame.topLeft(), ExpectedFramePosition(expectTop, expectLeft, frame.size(), screen));
}

void TestStartup::keepOnScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("expected");

    // A window that lies inside the screen keeps its place and size.
    QTest::newRow("inside") << QRect(100, 50, 400, 450) << QRect(100, 50, 400, 450);
    QTest::newRow("above and left") << QRect(-30, -20, 400, 450) << QRect(0, 0, 400, 450);
    // Moved back by its overhang: x = 800 - 400 = 400 and y = 600 - 450 = 150, with the size kept.
    QTest::newRow("past bottom right") << QRect(700, 500, 400, 450) << QRect(400, 150, 400, 450);
    QTest::newRow("touching bottom right")
        << QRect(400, 150, 400, 450) << QRect(400, 150, 400, 450);
    // A window larger than the screen is cut to the screen's size and placed at 0,0.
    QTest::newRow("larger than the screen") << QRect(50, 60, 1000, 700) << QRect(0, 0, 800, 600);
    // Only the height is cut, to 600; y becomes 0 while x stays 300.
    QTest::newRow("taller only") << QRect(300, 10, 400, 900) << QRect(300, 0, 400, 600);
}

void TestStartup::keepOnScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, expected);
    QCOMPARE(KeepOnScreen(window, QRect(0, 0, 800, 600)), expected);
}

void TestStartup::keepOnScreen_window_data()
{
    // Sizes and positions beyond the screen's size, whatever the platform makes it.
    QTest::addColumn<QSize>("beyond"); // added to the screen's size; empty: 300 by 200
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QPoint>("position"); // from the screen's bottom right corner

    QTest::newRow("larger than the screen, fixed size")
        << QSize(200, 100) << true << QPoint(-750, -550);
    QTest::newRow("larger than the screen") << QSize(200, 100) << false << QPoint(-750, -550);
    QTest::newRow("past bottom right") << QSize() << false << QPoint(-100, -50);
    QTest::newRow("far past bottom right, fixed size") << QSize() << true << QPoint(4000, 3000);
}

void TestStartup::keepOnScreen_window()
{
    QFETCH(QSize, beyond);
    QFETCH(bool, fixed);
    QFETCH(QPoint, position);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // An empty beyond gives a 300 by 200 window; otherwise the window is 200 by 100 larger than
    // the screen.
    const QSize size = beyond.isEmpty() ? QSize(300, 200) : screen.size() + beyond;

    QWidget window;
    if (fixed)
        window.setFixedSize(size);
    else
        window.resize(size);
    // winId creates the native window, so frameGeometry can report the frame margins that the next
    // lines rely on.
    window.winId(); // the frame is known once the window exists
    // From the bottom right, (-750, -550) leaves a large window sticking out, and (4000, 3000)
    // puts the window wholly off the screen.
    window.move(screen.bottomRight() + position);
    // The frame margins are the outer size minus the client size, used below to check the client
    // size after fitting.
    const QSize frame = window.frameGeometry().size() - window.size();

    KeepOnScreen(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    if (beyond.isEmpty()) {
        // A small window moves so its frame's bottom right meets the screen's, and it keeps its
        // size.
        QCOMPARE(window.frameGeometry().bottomRight(), screen.bottomRight());
        QCOMPARE(window.size(), size);
    } else {
        // A large window is fitted so its whole frame covers the screen exactly, and the client
        // shrinks by the frame margins.
        QCOMPARE(window.frameGeometry(), screen);
        QCOMPARE(window.size(), screen.size() - frame);
    }
    // A fixed size stays fixed, with minimum equal to maximum, and a free size stays free even
    // after it is shrunk.
    QCOMPARE(window.minimumSize() == window.maximumSize(), fixed);
}

void TestStartup::shutdown_savesPositionAsTwipsAndEnds_data()
{
    QTest::addColumn<bool>("byExitItem");
    QTest::newRow("close box") << false;
    QTest::newRow("File, Exit") << true;
}

void TestStartup::shutdown_savesPositionAsTwipsAndEnds()
{
    QFETCH(bool, byExitItem);
    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    app.start();
    FrmMain *main = app.mainWindow();
    // At 15 twips per pixel, a frame at 120, 40 is saved as left 1800 and top 600.
    main->move(120, 40);
    // The spy is set before the close, so the single ended signal is counted.
    QSignalSpy ended(main, &FrmMain::ended);

    if (byExitItem)
        main->findChild<QAction *>(QStringLiteral("mnExit"))->trigger();
    else
        main->close();

    QVERIFY(!main->isVisible());
    QCOMPARE(ended.size(), 1);
    // Only the start's notice was shown; closing asks no question.
    QVERIFY(dialogs.shown().size() == 1); // the notice; no question at the end
    const QSettings settings = AppSettings::Open();
    QCOMPARE(settings.value(AppSettings::MainTop).toString(), QStringLiteral("600"));
    QCOMPARE(settings.value(AppSettings::MainLeft).toString(), QStringLiteral("1800"));
}

void TestStartup::shutdown_minimised_keepsSavedPosition()
{
    {
        QSettings settings = AppSettings::Open();
        settings.setValue(AppSettings::MainTop, QStringLiteral("300"));
        settings.setValue(AppSettings::MainLeft, QStringLiteral("450"));
    }
    ScriptedDialogs dialogs;
    QuenorApp app(dialogs, m_folder->path());
    app.start();
    FrmMain *main = app.mainWindow();
    // Moved and then minimised, so the checks below prove that a close while minimised leaves the
    // saved 300 and 450 as they were.
    main->move(200, 200);
    main->showMinimized();
    QSignalSpy ended(main, &FrmMain::ended);
    main->close();

    QCOMPARE(ended.size(), 1);
    const QSettings settings = AppSettings::Open();
    QCOMPARE(settings.value(AppSettings::MainTop).toString(), QStringLiteral("300"));
    QCOMPARE(settings.value(AppSettings::MainLeft).toString(), QStringLiteral("450"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
