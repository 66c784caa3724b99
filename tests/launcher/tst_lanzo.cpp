#include "launcher/FrmLanzo.h"
#include "launcher/InstallerStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A disc laid out in a temporary folder: Lanzo runs with the folder "Disc" as
// its working directory, the installer lies in the folder "Setup" beside it.
class DiscFixture
{
public:
    DiscFixture()
        : m_previous(QDir::currentPath())
        , m_folder(QDir(m_root.path()).canonicalPath())
    {
        m_folder.mkpath(u"Disc"_s);
        QDir::setCurrent(m_folder.filePath(u"Disc"_s));
    }
    ~DiscFixture() { QDir::setCurrent(m_previous); }
    DiscFixture(const DiscFixture &) = delete;
    DiscFixture &operator=(const DiscFixture &) = delete;

    // Where Lanzo is to find the installer.
    QString setupPath() const
    {
#ifdef Q_OS_WIN
        return m_folder.filePath(u"Setup/Setup.exe"_s);
#else
        return m_folder.filePath(u"Setup/setup"_s);
#endif
    }
    QString startedPath() const
    {
        return m_folder.filePath(u"Setup/started"_s);
    }

    // The stand-in installer: notes its process id (and elsewhere than on
    // Windows its parent's) in startedPath(), then runs until ended.
    void addStandInInstaller()
    {
#ifdef Q_OS_WIN
        m_folder.mkpath(u"Setup"_s);
        // Built beside the test program.
        const QString standIn =
            QCoreApplication::applicationDirPath() + u"/quenor-stand-in-installer.exe"_s;
        QVERIFY(QFile::copy(standIn, setupPath()));
#else
        addInstaller("#!/bin/sh\n"
                     "echo \"$$ $PPID\" > \"$(dirname \"$0\")/started.tmp\"\n"
                     "mv \"$(dirname \"$0\")/started.tmp\" \"$(dirname \"$0\")/started\"\n"
                     "exec sleep 60\n");
#endif
    }

    // A file at the installer's place: a script, or anything that is no program.
    void addInstaller(const QByteArray &script, bool executable = true)
    {
        m_folder.mkpath(u"Setup"_s);
        QFile file(setupPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        if (executable) {
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }

private:
    QTemporaryDir m_root;
    QString m_previous;
    QDir m_folder;
};

// The window shown as Lanzo shows it, with the warnings it gives recorded.
struct LanzoWindow
{
    QStringList warnings;
    FrmLanzo window{[this](QWidget *, const QString &text) {
        warnings.append(text);
    }};

    LanzoWindow()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("Lanzo's window not exposed");
        window.activateWindow();
    }

    template<typename T = QWidget> T *find(const char *name) const
    {
        T *found = window.findChild<T *>(QLatin1StringView(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
};

// What the user does: presses a key ("Enter", "Esc") or clicks a button
// ("cmdInstall", "cmdExit").
void Act(LanzoWindow &lanzo, const QString &how)
{
    if (how == u"Enter")
        QTest::keyClick(&lanzo.window, Qt::Key_Return);
    else if (how == u"Esc")
        QTest::keyClick(&lanzo.window, Qt::Key_Escape);
    else
        QTest::mouseClick(lanzo.find(how.toLatin1().constData()), Qt::LeftButton);
}

#ifdef Q_OS_WIN
bool IsRunning(qint64 id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    if (!process)
        return false;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

void EndProcess(qint64 id)
{
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(id))) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
}
#else
bool IsRunning(qint64 id)
{
    return kill(pid_t(id), 0) == 0;
}

void EndProcess(qint64 id)
{
    kill(pid_t(id), SIGTERM);
}
#endif

// At the installer's place, a file that does not start: on Windows no program
// image (Wine would run a script that begins with "#!"), elsewhere a script
// without the permission to run.
#ifdef Q_OS_WIN
constexpr char NotAProgram[] = "This is no program.\r\n";
#else
constexpr char NotAProgram[] = "#!/bin/sh\n";
#endif

// A _data table of the ways to act, one row each.
void AddWaysToAct(const QStringList &ways)
{
    QTest::addColumn<QString>("how");
    for (const QString &how : ways)
        QTest::newRow(qPrintable(how)) << how;
}

} // namespace

class TestLanzo : public QObject
{
    Q_OBJECT

private slots:
    void window_borderlessCentredPicture();
    void captions_textColourFontAndPlace_data();
    void captions_textColourFontAndPlace();
    void buttons_picturesAndTabOrder();
    void install_startsInstallerThatOutlivesLanzo_data();
    void install_startsInstallerThatOutlivesLanzo();
    void escape_endsWithoutInstalling_data();
    void escape_endsWithoutInstalling();
    void install_cannotStart_warnsWithPathAndEnds_data();
    void install_cannotStart_warnsWithPathAndEnds();
    void installerPath_resolvedAgainstWorkingDirectory();
    void warning_exclamationWithOkAndPlainText();
};

void TestLanzo::window_borderlessCentredPicture()
{
    LanzoWindow lanzo;
    FrmLanzo &w = lanzo.window;
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.windowTitle(), u"Form1"_s);
    // 7305 x 5190 twips, and it cannot be resized.
    QCOMPARE(w.size(), QSize(487, 346));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(qAbs(w.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(w.geometry().center().y() - screen.center().y()) <= 1);

    const QList<QSize> iconSizes = w.windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));

    // The photograph, 489 x 350, from the top left corner; the window cuts
    // off its last 2 columns and 4 rows.
    const QImage picture(u":/lanzo/instrument.jpg"_s);
    QCOMPARE(picture.size(), QSize(489, 350));
    const QImage shown = w.grab().toImage();
    for (const QPoint at : {QPoint(3, 3), QPoint(486, 3), QPoint(3, 345), QPoint(486, 345)}) {
        const QColor expected = picture.pixelColor(at), seen = shown.pixelColor(at);
        QVERIFY2(qAbs(expected.red() - seen.red()) <= 2 &&
                     qAbs(expected.green() - seen.green()) <= 2 &&
                     qAbs(expected.blue() - seen.blue()) <= 2,
                 qPrintable(u"pixel at %1,%2"_s.arg(at.x()).arg(at.y())));
    }
}

void TestLanzo::captions_textColourFontAndPlace_data()
{
    QTest::addColumn<int>("index"); // in the order the labels are stacked, bottom first
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<bool>("boldItalic");

    // Twips / 15: (240, 360, 6795, 855), (300, 1260, 6795, 735), (240, 1320, 6795, 735).
    QTest::newRow("welcome") << 0 << u"Welcome"_s << QRect(16, 24, 453, 57) << QColor(255, 255, 255)
                             << 36 << false;
    QTest::newRow("title shadow") << 1 << u"Quenor - Installation"_s << QRect(20, 84, 453, 49)
                                  << QColor(192, 192, 255) << 24 << true;
    QTest::newRow("title") << 2 << u"Quenor - Installation"_s << QRect(16, 88, 453, 49)
                           << QColor(0, 0, 128) << 24 << true;
}

void TestLanzo::captions_textColourFontAndPlace()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(QColor, colour);
    QFETCH(int, pointSize);
    QFETCH(bool, boldItalic);

    LanzoWindow lanzo;
    const QList<QLabel *> labels = lanzo.window.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 3);
    // Children are stacked in the order they were made: the title's dark copy
    // lies on top of its light shadow.
    const QLabel *label = labels[index];
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), place);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(label->font().family(), u"Arial"_s);
    QCOMPARE(label->font().pointSize(), pointSize);
    QCOMPARE(label->font().bold(), boldItalic);
    QCOMPARE(label->font().italic(), boldItalic);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!label->autoFillBackground()); // the picture shows through
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestLanzo::buttons_picturesAndTabOrder()
{
    LanzoWindow lanzo;
    auto *install = lanzo.find<QPushButton>("cmdInstall");
    auto *exit = lanzo.find<QPushButton>("cmdExit");
    QCOMPARE(install->geometry(), QRect(372, 308, 105, 29));
    QCOMPARE(exit->geometry(), QRect(8, 308, 105, 29));
    for (QPushButton *button : {install, exit}) {
        QVERIFY(button->text().isEmpty()); // the picture carries the label
        QCOMPARE(button->iconSize(), QSize(100, 25));
        QCOMPARE(button->icon().availableSizes(), QList<QSize>{QSize(100, 25)});
    }
    QCOMPARE(install->accessibleName(), u"Install"_s);
    QCOMPARE(exit->accessibleName(), u"Exit"_s);
    QVERIFY(install->isDefault());

    QCOMPARE(QApplication::focusWidget(), install);
    QTest::keyClick(&lanzo.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), exit);
    QTest::keyClick(&lanzo.window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), install);
}

void TestLanzo::install_startsInstallerThatOutlivesLanzo_data()
{
    AddWaysToAct({u"Enter"_s, u"cmdInstall"_s});
}

void TestLanzo::install_startsInstallerThatOutlivesLanzo()
{
    QFETCH(QString, how);
    DiscFixture disc;
    disc.addStandInInstaller();
    LanzoWindow lanzo;
    Act(lanzo, how);

    // Lanzo ends at once, without waiting for the installer.
    QVERIFY(!lanzo.window.isVisible());
    QCOMPARE(lanzo.window.result(), int(QDialog::Accepted));
    QVERIFY(lanzo.warnings.isEmpty());

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(disc.startedPath()), 20000);
    QFile started(disc.startedPath());
    QVERIFY(started.open(QIODevice::ReadOnly));
    const QList<QByteArray> ids = started.readAll().trimmed().split(' ');
    const qint64 installer = ids[0].toLongLong();
    QVERIFY(installer > 0);
#ifndef Q_OS_WIN
    // A detached process: not a child of Lanzo's process, so Lanzo's end does
    // not take it along. (On Windows no process's end takes another along.)
    QCOMPARE(ids.size(), 2);
    QVERIFY(ids[1].toInt() != getpid());
#endif
    // It is still running now that the window is gone.
    QVERIFY(IsRunning(installer));
    EndProcess(installer);
}

void TestLanzo::escape_endsWithoutInstalling_data()
{
    AddWaysToAct({u"Esc"_s, u"cmdExit"_s});
}

void TestLanzo::escape_endsWithoutInstalling()
{
    QFETCH(QString, how);
    DiscFixture disc;
    disc.addStandInInstaller();
    LanzoWindow lanzo;
    Act(lanzo, how);

    QVERIFY(!lanzo.window.isVisible());
    QCOMPARE(lanzo.window.result(), int(QDialog::Rejected));
    QVERIFY(lanzo.warnings.isEmpty());
    // Give a wrongly started installer the time to show itself.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(disc.startedPath()));
}

void TestLanzo::install_cannotStart_warnsWithPathAndEnds_data()
{
    QTest::addColumn<QString>("installer");
    QTest::newRow("no Setup folder") << u"none"_s;
    QTest::newRow("not a program") << u"not executable"_s;
}

void TestLanzo::install_cannotStart_warnsWithPathAndEnds()
{
    QFETCH(QString, installer);
    DiscFixture disc;
    if (installer == u"not executable")
        disc.addInstaller(NotAProgram, false);
    LanzoWindow lanzo;
    QTest::keyClick(&lanzo.window, Qt::Key_Return);

    QCOMPARE(lanzo.warnings, QStringList{u"The installer could not be started:\n"_s +
                                         QDir::toNativeSeparators(disc.setupPath())});
    QVERIFY(!lanzo.window.isVisible());
}

void TestLanzo::installerPath_resolvedAgainstWorkingDirectory()
{
    DiscFixture disc;
#ifdef Q_OS_WIN
    QCOMPARE(InstallerRelativePath(), u"..\\Setup\\Setup.exe"_s);
#else
    QCOMPARE(InstallerRelativePath(), u"../Setup/setup"_s);
#endif
    QCOMPARE(InstallerPath(), disc.setupPath());
}

void TestLanzo::warning_exclamationWithOkAndPlainText()
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        format = box->textFormat();
        buttons = box->standardButtons();
        box->accept();
    });
    poll.start(10);

    FrmLanzo::showWarning(nullptr, u"<b>C:\\Setup</b>"_s);

    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(title, u"Quenor - Installation"_s);
    QCOMPARE(text, u"<b>C:\\Setup</b>"_s);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

QTEST_MAIN(TestLanzo)
#include "tst_lanzo.moc"
