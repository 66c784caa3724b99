#include "MainWindowFixture.h"
#include "ui/AppSettings.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// An X server of its own (Xvfb) with a small window manager (Openbox) that
// frames windows with a title bar, as a desktop does, for the process's life.
class FramingDisplay
{
public:
    FramingDisplay()
    {
        if (!HasProgram("Xvfb") || !HasProgram("openbox"))
            return;
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        const std::string fd = std::to_string(ready[1]);
        m_server = Spawn(
            {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
            ready[0]);
        ::close(ready[1]);
        const std::string number = ReadLine(ready[0], 10000);
        ::close(ready[0]);
        if (number.empty())
            return;
        m_display = ':' + number;
        ::setenv("DISPLAY", m_display.c_str(), 1);
        m_manager = Spawn({"openbox", "--sm-disable"}, -1);
        // A window mapped while the manager is still starting is taken over
        // (unmapped and mapped again) under the test's feet: wait until it has
        // announced itself on the root window.
        if (!WaitForManager(20000)) {
            ::kill(m_manager, SIGTERM);
            ::waitpid(m_manager, nullptr, 0);
            m_manager = -1;
        }
    }
    ~FramingDisplay()
    {
        for (pid_t pid : {m_manager, m_server}) {
            if (pid > 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    FramingDisplay(const FramingDisplay &) = delete;
    FramingDisplay &operator=(const FramingDisplay &) = delete;

    bool isRunning() const { return m_manager > 0; }

private:
    static bool HasProgram(const char *name)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
    }

    static pid_t Spawn(std::initializer_list<const char *> arguments, int closeInChild)
    {
        std::vector<char *> argv;
        for (const char *argument : arguments)
            argv.push_back(const_cast<char *>(argument));
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
#ifdef Q_OS_LINUX
            // Gone with the test, even when it aborts.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
            if (closeInChild >= 0)
                ::close(closeInChild);
            // Their messages (Openbox's about menus and key bindings) are not the test's.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        return pid;
    }

    // Whether the window manager runs: it sets the root window's desktop count.
    static bool WaitForManager(int timeoutMs)
    {
        if (!HasProgram("xdotool"))
            return true;
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            if (std::system("xdotool get_num_desktops >/dev/null 2>&1") == 0)
                return true;
            ::usleep(50 * 1000);
        }
        return false;
    }

    // The display number Xvfb writes once it accepts clients.
    static std::string ReadLine(int fd, int timeoutMs)
    {
        std::string line;
        pollfd wait{fd, POLLIN, 0};
        while (::poll(&wait, 1, timeoutMs) > 0) {
            char c = 0;
            if (::read(fd, &c, 1) != 1 || c == '\n')
                break;
            line += c;
        }
        return line;
    }

    pid_t m_server = -1;
    pid_t m_manager = -1;
    std::string m_display;
};

bool g_framed = false;

} // namespace

// The main window's position under a real window manager, which puts a frame
// with a title bar around it once it is mapped: what the offscreen tests cannot see.
class TestWindowManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startAndExitWithoutMove_keepPosition_data();
    void startAndExitWithoutMove_keepPosition();
    void savedPosition_frameKeptOnScreen_data();
    void savedPosition_frameKeptOnScreen();
    void serviceConsole_russianLayout_opensOnThePlaceOfS_data();
    void serviceConsole_russianLayout_opensOnThePlaceOfS();

private:
    // The main window on the screen, with the frame the window manager gave it.
    static void waitUntilFramed(QWidget &window);
};

void TestWindowManager::initTestCase()
{
    if (!g_framed)
        QSKIP("needs Xvfb and Openbox (scripts/setup.sh installs them)");
    QStandardPaths::setTestModeEnabled(true);
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
}

void TestWindowManager::init()
{
    AppSettings::Open().clear();
}

void TestWindowManager::waitUntilFramed(QWidget &window)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The title bar lies above the client area once the manager has framed it.
    QTRY_VERIFY_WITH_TIMEOUT(window.frameGeometry().top() < window.geometry().top(), 10000);
    QTest::qWait(100); // let a correction of the position arrive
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
    {
        QSettings settings = AppSettings::Open();
        settings.setValue(AppSettings::MainTop, top);
        settings.setValue(AppSettings::MainLeft, left);
    }
    for (int run = 1; run <= 3; ++run) {
        MainWindowFixture f;
        waitUntilFramed(f.window());
        QCOMPARE(f.window().frameGeometry().top(), top.toInt() / TwipsPerPixel);
        QCOMPARE(f.window().frameGeometry().left(), left.toInt() / TwipsPerPixel);
        f.window().close();
        const QSettings settings = AppSettings::Open();
        QCOMPARE(settings.value(AppSettings::MainTop).toString(), top);
        QCOMPARE(settings.value(AppSettings::MainLeft).toString(), left);
    }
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
    if (!top.isEmpty()) {
        QSettings settings = AppSettings::Open();
        settings.setValue(AppSettings::MainTop, top);
        settings.setValue(AppSettings::MainLeft, left);
    }
    MainWindowFixture f;
    waitUntilFramed(f.window());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = f.window().frameGeometry();
    QVERIFY2(screen.contains(frame), qPrintable(u"frame %1,%2 %3x%4"_s.arg(frame.left())
                                                    .arg(frame.top())
                                                    .arg(frame.width())
                                                    .arg(frame.height())));
    QCOMPARE(frame.topLeft(), ExpectedFramePosition(expectTop, expectLeft, frame.size(), screen));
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

    MainWindowFixture f;
    waitUntilFramed(f.window());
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
    const FramingDisplay display;
    g_framed = display.isRunning();
    if (g_framed)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestWindowManager test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowmanager.moc"
