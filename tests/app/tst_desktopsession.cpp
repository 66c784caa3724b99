/*
 * Table-driven tests of how Quenor picks a Qt platform. PlatformForSession reads a
 * QProcessEnvironment built from "NAME=value" rows, plus the argument list, and returns a platform
 * name; an empty name means none is forced. ChoosePlatform(argc, argv) applies the choice to the
 * real QT_QPA_PLATFORM. The rows expect xcb only on a Wayland session that also has DISPLAY. They
 * expect nothing whenever the user already named a platform through a non-empty QT_QPA_PLATFORM or
 * a -platform/--platform argument.
 */
#include "app/DesktopSession.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The Qt platform Quenor asks for, from the session's environment and the
// command line, before the application exists.
class TestDesktopSession : public QObject
{
    Q_OBJECT

private slots:
    void platformForSession_data();
    void platformForSession();
    void choosePlatform_setsTheEnvironment_data();
    void choosePlatform_setsTheEnvironment();
};

void TestDesktopSession::platformForSession_data()
{
    // "NAME=value" lines of the environment
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("platform");

    const QStringList wayland = {u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s,
                                 u"DISPLAY=:0"_s};
    QTest::newRow("Wayland session with XWayland") << wayland << QStringList() << "xcb"_ba;
    QTest::newRow("Wayland session without XWayland")
        << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s}
        << QStringList() << QByteArray();
    QTest::newRow("Wayland display without a session type")
        << QStringList{u"WAYLAND_DISPLAY=wayland-1"_s, u"DISPLAY=:1"_s} << QStringList()
        << "xcb"_ba;
    QTest::newRow("X11 session") << QStringList{u"XDG_SESSION_TYPE=x11"_s, u"DISPLAY=:0"_s}
                                 << QStringList() << QByteArray();
    QTest::newRow("no display at all") << QStringList() << QStringList() << QByteArray();
    QTest::newRow("the user's QT_QPA_PLATFORM")
        << wayland + QStringList{u"QT_QPA_PLATFORM=wayland"_s} << QStringList() << QByteArray();
    // An empty value counts as unset, so the Wayland rule still applies and xcb is expected.
    QTest::newRow("an empty QT_QPA_PLATFORM names none")
        << wayland + QStringList{u"QT_QPA_PLATFORM="_s} << QStringList() << "xcb"_ba;
    QTest::newRow("the user's -platform")
        << wayland << QStringList{u"-platform"_s, u"wayland"_s} << QByteArray();
    QTest::newRow("the user's --platform")
        << wayland << QStringList{u"--platform"_s, u"wayland"_s} << QByteArray();
    QTest::newRow("other arguments")
        << wayland << QStringList{u"-style"_s, u"fusion"_s} << "xcb"_ba;
}

void TestDesktopSession::platformForSession()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, platform);
    QProcessEnvironment session;
    for (const QString &line : environment)
        session.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    QCOMPARE(PlatformForSession(session, arguments), platform);
}

void TestDesktopSession::choosePlatform_setsTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("before"); // QT_QPA_PLATFORM, empty when unset
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("left to Quenor") << QByteArray() << "xcb"_ba;
    QTest::newRow("named by the user") << "offscreen"_ba
                                       << "offscreen"_ba;
}

// On a Wayland session with XWayland, as the window manager test's Weston has it.
void TestDesktopSession::choosePlatform_setsTheEnvironment()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // These write the test process's own environment, so every variable the choice reads is set or
    // unset here rather than inherited from the machine running the test.
    qputenv("XDG_SESSION_TYPE", "wayland");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    qputenv("DISPLAY", ":0");
    if (before.isEmpty())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", before);
    // argv is built like main's, from writable char arrays with a null terminator, and argc 1
    // counts only the program name.
    char program[] = "quenor";
    char *argv[] = {program, nullptr};
    ChoosePlatform(1, argv);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
}

// No QApplication is created, matching a choice made before the application exists.
QTEST_GUILESS_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
