#include "FramingDisplay.h"
#include "MainWindowFixture.h"
#include "app/DesktopSession.h"
#include "ui/AppSettings.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The display the tests run on, started by main.
const FramingDisplay *g_display = nullptr;

QString FrameText(const QRect &frame)
{
    return u"frame %1,%2 %3x%4"_s.arg(frame.left())
        .arg(frame.top())
        .arg(frame.width())
        .arg(frame.height());
}

// Weston's limits, which Quenor cannot work around: it takes a window asked
// for at 0,0 for one that asked for no place, places a dialog over its main
// window itself, and gives no window the keyboard without a keyboard.
constexpr bool OnWeston = QUENOR_WAYLAND_SESSION;
constexpr auto WestonCorner = "Weston places a window asked for at 0,0 where it likes";

// What an X11 tool (x11-utils) prints about a window.
QString XWindowInfo(const char *tool, WId window, const QStringList &more = {})
{
    QProcess process;
    process.start(QString::fromLatin1(tool), QStringList{u"-id"_s, QString::number(window)} + more);
    if (!process.waitForFinished())
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Whether the window manager has taken the window over: it sets its state.
bool IsManaged(const QWidget &window)
{
    return XWindowInfo("xprop", window.winId(), {u"WM_STATE"_s})
        .contains(u"window state: Normal"_s);
}

// Where the X server has the window's client area on the screen, whatever
// the window manager told Qt about it.
QPoint ClientAreaOnScreen(const QWidget &window)
{
    const QString info = XWindowInfo("xwininfo", window.winId());
    const auto number = [&info](const QString &label) {
        const qsizetype at = info.indexOf(label);
        return at < 0 ? -1 : info.mid(at + label.size()).section(u'\n', 0, 0).trimmed().toInt();
    };
    return QPoint(number(u"Absolute upper-left X:"_s), number(u"Absolute upper-left Y:"_s));
}

// The value of key in the desktop entry's group.
QString DesktopEntryValue(const QString &key)
{
    QFile entry(QStringLiteral(QUENOR_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + u'=';
    for (const QString &line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

} // namespace

// The windows' positions under a real window manager, which puts a frame with
// a title bar around a window once it is mapped: what the offscreen tests
// cannot see. Built twice: on an X server with Openbox, and on a Wayland
// session (Weston) where Quenor runs through XWayland.
class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startAndExitWithoutMove_keepPosition_data();
    void startAndExitWithoutMove_keepPosition();
    void movedWindow_reopensWhereClosed();
    void savedPosition_frameKeptOnScreen_data();
    void savedPosition_frameKeptOnScreen();
    void requirements_frameCentredOnScreen();
    void windowClass_isTheDesktopEntrysStartupWMClass();
    void serviceConsole_russianLayout_opensOnThePlaceOfS_data();
    void serviceConsole_russianLayout_opensOnThePlaceOfS();

private:
    // Whether the window is on the screen, taken over by the window manager,
    // which frames it. Openbox tells Qt the frame's size; Weston's X window
    // manager does not, and there the client area stands for the frame.
    static bool waitUntilFramed(QWidget &window);
    // Whether the window lies where Qt has it: its client area just below
    // and right of the frame's corner, inside the frame's border and title bar.
    // The X server may learn of a move a moment after Qt: asked until it agrees.
    static bool placedWhereQtSays(const QWidget &window);
};

void TestWindowManager::initTestCase()
{
    if (!g_display->isRunning())
        QSKIP(g_display->missing().c_str());
    QStandardPaths::setTestModeEnabled(true);
    // On the Wayland session too: Quenor chose X11 through XWayland itself.
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    if (OnWeston) {
        // Weston, when busy, places the first X window of its session before its
        // window manager has read where the window asked to be; a user's session
        // has long had its first X window. One shown here takes that place.
        QWidget first;
        first.move(40, 40);
        first.show();
        QVERIFY(waitUntilFramed(first));
    }
}

void TestWindowManager::init()
{
    AppSettings::Open().clear();
}

bool TestWindowManager::waitUntilFramed(QWidget &window)
{
    const bool framed = QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&window] {
                            // The title bar lies above the client area once Openbox has framed it.
                            return IsManaged(window) && (OnWeston || window.frameGeometry().top() <
                                                                         window.geometry().top());
                        });
    QTest::qWait(100); // let a correction of the position arrive
    return framed;
}

bool TestWindowManager::placedWhereQtSays(const QWidget &window)
{
    const QPoint inside = ClientAreaOnScreen(window) - window.frameGeometry().topLeft();
    const bool placed = inside.x() >= 0 && inside.x() <= 16 && inside.y() > 0 && inside.y() <= 64;
    if (!placed)
        qWarning("the client area lies at %d,%d from the frame's corner", inside.x(), inside.y());
    return placed;
}

void TestWindowManager::startAndExitWithoutMove_keepPosition_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::newRow("middle") << u"2100"_s << u"1500"_s;
    QTest::newRow("top left corner") << u"0"_s << u"0"_s;
}

void TestWindowManager::startAndExitWithoutMove_keepPosition()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    if (OnWeston && top.toInt() == 0 && left.toInt() == 0)
        QSKIP(WestonCorner);
    {
        QSettings settings = AppSettings::Open();
        settings.setValue(AppSettings::MainTop, top);
        settings.setValue(AppSettings::MainLeft, left);
    }
    for (int run = 1; run <= 3; ++run) {
        MainWindowFixture f;
        QVERIFY(waitUntilFramed(f.window()));
        QCOMPARE(f.window().frameGeometry().top(), top.toInt() / TwipsPerPixel);
        QCOMPARE(f.window().frameGeometry().left(), left.toInt() / TwipsPerPixel);
        QTRY_VERIFY2(placedWhereQtSays(f.window()), qPrintable(u"run %1"_s.arg(run)));
        f.window().close();
        const QSettings settings = AppSettings::Open();
        QCOMPARE(settings.value(AppSettings::MainTop).toString(), top);
        QCOMPARE(settings.value(AppSettings::MainLeft).toString(), left);
    }
}

void TestWindowManager::movedWindow_reopensWhereClosed()
{
    if (OnWeston)
        QSKIP("Weston leaves a shown X11 window where it is when its program moves it");
    const QPoint moved(137, 81); // the frame's corner, in pixels
    {
        MainWindowFixture f;
        QVERIFY(waitUntilFramed(f.window()));
        f.window().move(moved);
        QTRY_COMPARE(f.window().frameGeometry().topLeft(), moved);
        QTRY_VERIFY(placedWhereQtSays(f.window()));
        f.window().close();
    }
    const QSettings settings = AppSettings::Open();
    QCOMPARE(settings.value(AppSettings::MainTop).toString(),
             QString::number(moved.y() * TwipsPerPixel));
    QCOMPARE(settings.value(AppSettings::MainLeft).toString(),
             QString::number(moved.x() * TwipsPerPixel));

    MainWindowFixture f;
    QVERIFY(waitUntilFramed(f.window()));
    QCOMPARE(f.window().frameGeometry().topLeft(), moved);
    QTRY_VERIFY(placedWhereQtSays(f.window()));
}

void TestWindowManager::savedPosition_frameKeptOnScreen_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    // "far" (against the screen's far edge), "centre" or pixels of the frame
    QTest::addColumn<QString>("expectTop");
    QTest::addColumn<QString>("expectLeft");

    QTest::newRow("above and left of the screen") << u"-600"_s << u"-900"_s << u"0"_s << u"0"_s;
    QTest::newRow("below and right of the screen")
        << u"99999"_s << u"99999"_s << u"far"_s << u"far"_s;
    QTest::newRow("no setting") << QString() << QString() << u"centre"_s << u"centre"_s;
}

void TestWindowManager::savedPosition_frameKeptOnScreen()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QString, expectTop);
    QFETCH(QString, expectLeft);
    if (OnWeston && expectTop == u"0" && expectLeft == u"0")
        QSKIP(WestonCorner);
    if (!top.isEmpty()) {
        QSettings settings = AppSettings::Open();
        settings.setValue(AppSettings::MainTop, top);
        settings.setValue(AppSettings::MainLeft, left);
    }
    MainWindowFixture f;
    QVERIFY(waitUntilFramed(f.window()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = f.window().frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(FrameText(frame)));
    QCOMPARE(frame.topLeft(), ExpectedFramePosition(expectTop, expectLeft, frame.size(), screen));
    QTRY_VERIFY(placedWhereQtSays(f.window()));
}

// The requirements window stands in the middle of the screen with its frame,
// title bar included, as the main window's default position does.
void TestWindowManager::requirements_frameCentredOnScreen()
{
    if (OnWeston)
        QSKIP("Weston places a dialog over its main window itself");
    MainWindowFixture f;
    QVERIFY(waitUntilFramed(f.window()));
    std::optional<QRect> seen;
    bool placed = false;
    // Runs once the window is open: the menu item's handler returns when it is closed.
    QTimer::singleShot(0, [&seen, &placed] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window)
            return;
        if (waitUntilFramed(*window)) {
            seen = window->frameGeometry();
            placed = placedWhereQtSays(*window);
        }
        window->close();
    });
    f.find<QAction>("mnRequirements")->trigger();
    QVERIFY(seen);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(seen->topLeft(),
             ExpectedFramePosition(u"centre"_s, u"centre"_s, seen->size(), screen));
    QVERIFY(placed);
}

// The desktop ties a window to its menu entry by the window's class.
void TestWindowManager::windowClass_isTheDesktopEntrysStartupWMClass()
{
    MainWindowFixture f;
    QVERIFY(waitUntilFramed(f.window()));
    // WM_CLASS(STRING) = "instance", "class"
    const QString output = XWindowInfo("xprop", f.window().winId(), {u"WM_CLASS"_s}).trimmed();
    const QStringList names = output.section(u" = "_s, 1).split(u", "_s);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names[1], u'"' + DesktopEntryValue(u"StartupWMClass"_s) + u'"');
}

void TestWindowManager::serviceConsole_russianLayout_opensOnThePlaceOfS_data()
{
    // Keys as the Russian layout names them: Cyrillic yeru lies on the S key,
    // Cyrillic ef on the A key.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Ctrl+Shift on the S key") << u"ctrl+shift+Cyrillic_yeru"_s << true;
    QTest::newRow("Ctrl+Shift on the A key") << u"ctrl+shift+Cyrillic_ef"_s << false;
    QTest::newRow("Ctrl on the S key") << u"ctrl+Cyrillic_yeru"_s << false;
}

void TestWindowManager::serviceConsole_russianLayout_opensOnThePlaceOfS()
{
    QFETCH(QString, keys);
    QFETCH(bool, opens);
    const QString setLayout = QStandardPaths::findExecutable(u"setxkbmap"_s);
    const QString typeKeys = QStandardPaths::findExecutable(u"xdotool"_s);
    if (setLayout.isEmpty() || typeKeys.isEmpty())
        QSKIP("needs setxkbmap and xdotool (scripts/setup.sh installs them)");
    if (OnWeston)
        QSKIP("the headless Weston has no keyboard to give a window");

    MainWindowFixture f;
    QVERIFY(waitUntilFramed(f.window()));
    QTRY_VERIFY(f.window().isActiveWindow());
    QTabBar *tabs = f.find<QTabWidget>("SSTab1")->tabBar();
    tabs->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tabs);

    QCOMPARE(QProcess::execute(setLayout, {u"-layout"_s, u"ru"_s}), 0);
    const auto usLayout = qScopeGuard([&setLayout] {
        QProcess::execute(setLayout, {u"-layout"_s, u"us"_s});
    });
    QTest::qWait(200); // the layout change reaches the application
    if (opens)
        f.dialogs().answerText(QString()); // the input box is cancelled
    QCOMPARE(QProcess::execute(typeKeys, {u"key"_s, keys}), 0);
    if (opens) {
        QTRY_COMPARE(f.dialogs().shown().size(), 1);
        QCOMPARE(f.dialogs().last().title, u"Input Service Command"_s);
    } else {
        QTest::qWait(300);
        QCOMPARE(f.dialogs().shown().size(), 0);
    }
}

int main(int argc, char *argv[])
{
    // Before the application: it connects to the display at once.
    const FramingDisplay display(OnWeston ? FramingDisplay::Kind::Wayland
                                          : FramingDisplay::Kind::X11);
    g_display = &display;
    if (display.isRunning()) {
        // The platform a user's session leaves to Quenor to choose, as main does.
        qunsetenv("QT_QPA_PLATFORM");
        ChoosePlatform(argc, argv);
        if (!OnWeston)
            qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    NameApplication();
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanager.moc"
