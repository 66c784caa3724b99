/*
 * Tests that a ServiceConsole attached to a host's tabbed panel opens a command prompt on
 * Ctrl+Shift+S, but only while the panel's tab bar has focus. The typed command goes over a
 * SerialLink to an emulated instrument mapped to COM1, and the raw response appears in a message
 * box. init gives each test a fresh instrument, scripted dialogs and shown host window. Each test
 * then calls startConsole with a period, so the link and console are built on top of those.
 * Answers are queued with answerText before the key that opens the console, and cleanup checks
 * that every queued answer was used before it tears everything down.
 */
#include "PortFixture.h"

#include "device/SerialLink.h"
#include "device/ServiceConsole.h"

#include "ScriptedDialogs.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// ms: long where the instrument answers, so that a busy machine causes no
// resend; short where the transaction times out.
constexpr int AnswerPeriod = 1000;
// In the SilentPeriod rows the expected text is padded with zeros, the console's result when no
// answer arrives in time.
constexpr int SilentPeriod = 10;

// A stand-in for the main window: the tabbed panel SSTab1 with a list on its
// first page.
class Host : public QWidget
{
public:
    // The panel and list are built by the member initializers before this body runs. addTab and
    // the layout then reparent them, so destroying the Host frees both.
    Host()
    {
        panel->setObjectName(QStringLiteral("SSTab1"));
        // The list is page 0, the current page at start, so it serves as a control on a page; page
        // 1 is an empty page used for the "another tab" row.
        panel->addTab(list, QStringLiteral("Programs"));
        panel->addTab(new QWidget, QStringLiteral("Reagents"));
        list->addItems({QStringLiteral("Vial 01"), QStringLiteral("Vial 02")});
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(panel);
    }

    QTabWidget *panel = new QTabWidget;
    QListWidget *list = new QListWidget;
};

} // namespace

// Each slot runs between init and cleanup, so no state is carried from one test to the next. Each
// _data slot feeds rows to the test of the same name.
class TestServiceConsole : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keys_onlyCtrlShiftSOpensTheConsole_data();
    void keys_onlyCtrlShiftSOpensTheConsole();
    void keys_otherLayouts_thePlaceOfSCounts_data();
    void keys_otherLayouts_thePlaceOfSCounts();
    void keys_onAControlOfAPage_doNothing();
    void clickOnATab_thenCtrlShiftS_opensTheConsole_data();
    void clickOnATab_thenCtrlShiftS_opensTheConsole();
    void emptyCommand_sendsAndShowsNothing();
    void command_showsRawResponse_data();
    void command_showsRawResponse();
    void notConnected_showsTimeoutResult();

private:
    // The link on COM1, where the instrument is, and the console on the panel.
    void startConsole(int period);
    // Puts focus on the panel's tab bar, where the console listens, and waits until the focus
    // change has taken effect.
    void focusPanel();

    // Lives for the whole run; init reuses the same temporary directory for each test's port
    // mapping.
    QTemporaryDir m_dir;
    std::unique_ptr<EmulatedInstrument> m_instrument;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<ServiceConsole> m_console;
};

void TestServiceConsole::init()
{
    // Fails the test if the temporary directory could not be created.
    QVERIFY(m_dir.isValid());
    IsolatePorts(m_dir);
    m_instrument = std::make_unique<EmulatedInstrument>();
    QVERIFY(m_instrument->open());
    // Port 1 now refers to the emulated instrument's path, so a link set to port 1 reaches it.
    MapPort(1, m_instrument->path());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_host = std::make_unique<Host>();
    m_host->show();
    // Key clicks only reach the widgets once the window is active and can hold focus.
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
}

void TestServiceConsole::cleanup()
{
    // The null check covers an init that failed before the dialogs were made; otherwise every
    // queued answer must have been used.
    QVERIFY(!m_dialogs || m_dialogs->scriptFinished());
    // The console goes first, since it was given references to the panel, the link and the
    // dialogs.
    m_console.reset();
    m_host.reset();
    m_dialogs.reset();
    m_link.reset();
    m_instrument.reset();
}

void TestServiceConsole::startConsole(int period)
{
    // The period is AnswerPeriod or SilentPeriod, chosen by the test. Line settings and the port
    // number are applied before OpenPort.
    m_link = std::make_unique<SerialLink>(period);
    m_link->applyLineSettings();
    m_link->setPortNumber(1);
    QVERIFY(m_link->OpenPort());
    // Built last, once the link is open and the host and dialogs exist.
    m_console = std::make_unique<ServiceConsole>(*m_host->panel, *m_link, *m_dialogs);
}

void TestServiceConsole::focusPanel()
{
    m_host->panel->tabBar()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_host->panel->tabBar());
}

// Only the exact combination Ctrl+Shift with S opens the console. A missing modifier, an added Alt
// or Meta, or another letter leaves it closed.
void TestServiceConsole::keys_onlyCtrlShiftSOpensTheConsole_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier)
                                  << true;
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << false;
    QTest::newRow("Shift+S") << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("S") << int(Qt::Key_S) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl+Alt+Shift+S")
        << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier) << false;
    QTest::newRow("Ctrl+Shift+Meta+S")
        << int(Qt::Key_S) << (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier) << false;
    QTest::newRow("Ctrl+Shift+A") << int(Qt::Key_A) << (Qt::ControlModifier | Qt::ShiftModifier)
                                  << false;
}

void TestServiceConsole::keys_onlyCtrlShiftSOpensTheConsole()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);

    startConsole(AnswerPeriod);
    focusPanel();
    // The answer has to be queued before the click, because the console runs and asks for input
    // during keyClick itself. "F1" makes it send a command and show a reply.
    m_dialogs->answerText(opens ? QStringLiteral("F1") : QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    // When nothing opened, the queued empty answer is still pending, so the direct input call
    // below consumes it for cleanup's check.
    if (!opens) {
        QVERIFY(m_dialogs->shown().isEmpty());
        m_dialogs->input(nullptr, {}, {}, {}); // use up the unused answer
        return;
    }
    // Two dialogs are shown: the command prompt, then the message with the instrument's reply.
    QCOMPARE(m_dialogs->shown().size(), 2);
    const ScriptedDialogs::Shown &input = m_dialogs->shown().first();
    QCOMPARE(input.kind, ScriptedDialogs::Kind::Input);
    QCOMPARE(input.title, QStringLiteral("Input Service Command"));
    QCOMPARE(input.text, QStringLiteral("Command?"));
    QCOMPARE(input.defaultText, QString());
}

void TestServiceConsole::keys_otherLayouts_thePlaceOfSCounts_data()
{
    // What the window system reports for a key: the layout's character, the
    // key's place (X11 keycode; Windows virtual key, which follows the Latin
    // letters of the layout and the US places on a layout without them).
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<bool>("opens");

    // In every row that opens, the virtual key is 0x53 and the modifiers are Ctrl+Shift, whatever
    // character the layout reports. The Dvorak O row, with scan code 39 but virtual key 0x4F, does
    // not open.
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Russian: the S key gives Cyrillic Yeru")
        << 0x042B << ctrlShift << 39 << 0x53 << true;
    QTest::newRow("Russian: the A key gives Cyrillic Ef")
        << 0x0424 << ctrlShift << 38 << 0x41 << false;
    QTest::newRow("Russian: Ctrl only")
        << 0x042B << Qt::KeyboardModifiers(Qt::ControlModifier) << 39 << 0x53 << false;
    QTest::newRow("Greek: the S key gives Sigma") << 0x03A3 << ctrlShift << 39 << 0x53 << true;
    QTest::newRow("Dvorak: S is on the semicolon key")
        << int(Qt::Key_S) << ctrlShift << 47 << 0x53 << true;
    QTest::newRow("Dvorak: the S key gives O")
        << int(Qt::Key_O) << ctrlShift << 39 << 0x4F << false;
}

void TestServiceConsole::keys_otherLayouts_thePlaceOfSCounts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, scanCode);
    QFETCH(int, virtualKey);
    QFETCH(bool, opens);

    startConsole(AnswerPeriod);
    focusPanel();
    // An empty answer closes the prompt with nothing sent, so an opening row shows exactly one
    // dialog.
    if (opens)
        m_dialogs->answerText(QString());
    // The event is built by hand so that the row's scan code and virtual key travel with the
    // press. Only a press is sent, no release.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, quint32(scanCode), quint32(virtualKey), 0,
                    QString(QChar(0x13)));
    // sendEvent delivers the event synchronously, so any dialog is already recorded on the next
    // line.
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QCOMPARE(m_dialogs->shown().size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("Input Service Command"));
}

// A key the list ignores goes on to the page's parents (the panel, the window)
// and never to the tab bar, where the console listens.
void TestServiceConsole::keys_onAControlOfAPage_doNothing()
{
    startConsole(AnswerPeriod);
    m_host->list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_host->list);
    // The key is sent to the list, which has focus, rather than to the tab bar.
    QTest::keyClick(m_host->list, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_dialogs->shown().isEmpty());
}

void TestServiceConsole::clickOnATab_thenCtrlShiftS_opensTheConsole_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("the current tab") << 0;
    QTest::newRow("another tab") << 1;
}

// The key goes to whatever widget has focus after the click. The row therefore only passes if
// clicking a tab, whether current or not, leaves focus where the console hears it.
void TestServiceConsole::clickOnATab_thenCtrlShiftS_opensTheConsole()
{
    QFETCH(int, tab);
    startConsole(AnswerPeriod);
    m_host->list->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_host->list);

    QTabBar *bar = m_host->panel->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    // Clicking tab 1 switches pages; clicking tab 0 keeps the current one.
    QCOMPARE(m_host->panel->currentIndex(), tab);
    m_dialogs->answerText(QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->last().kind, ScriptedDialogs::Kind::Input);
    QCOMPARE(m_dialogs->last().title, QStringLiteral("Input Service Command"));
}

// An empty answer must show only the prompt and send nothing to the instrument.
void TestServiceConsole::emptyCommand_sendsAndShowsNothing()
{
    startConsole(AnswerPeriod);
    focusPanel();
    m_dialogs->answerText(QString()); // Cancel, or OK on an empty box
    QTest::keyClick(m_host->panel->tabBar(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_dialogs->shown().size(), 1);
    QCOMPARE(m_dialogs->shown().first().kind, ScriptedDialogs::Kind::Input);
    QTest::qWait(30); // a request would reach the instrument in far less
    QVERIFY(m_instrument->model.requests().isEmpty());
}

// Each request is "!1" followed by the typed text as bytes. In the timeout rows the reply text is
// "?1", then the first two characters of the command, then eight zeros. For example, " 25,0010"
// gives "?1 2" plus zeros, and "A" gives "?1A" plus zeros. The euro sign goes out as byte 0x80,
// its Windows-1252 code.
void TestServiceConsole::command_showsRawResponse_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("response");
    QTest::addColumn<int>("period");

    QTest::newRow("identify") << QStringLiteral("F1") << QByteArray("!1F1")
                              << QStringLiteral("Response: ?1F1,4173-528") << AnswerPeriod;
    QTest::newRow("read") << QStringLiteral("25,0010") << QByteArray("!125,0010")
                          << QStringLiteral("Response: ?125,0010,3C") << AnswerPeriod;
    QTest::newRow("spaces go out as typed")
        << QStringLiteral(" 25,0010") << QByteArray("!1 25,0010")
        << QStringLiteral("Response: ?1 200000000") << SilentPeriod;
    QTest::newRow("one-character command times out")
        << QStringLiteral("A") << QByteArray("!1A") << QStringLiteral("Response: ?1A00000000")
        << SilentPeriod;
    QTest::newRow("Windows-1252 text") << QStringLiteral("F1\u20AC") << QByteArray("!1F1\x80")
                                       << QStringLiteral("Response: ?1F100000000") << SilentPeriod;
}

void TestServiceConsole::command_showsRawResponse()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, request);
    QFETCH(QString, response);
    QFETCH(int, period);

    startConsole(period);
    // Set before the command, so the "read" row's command 25,0010 gets 3C back from address
    // 0x0010.
    m_instrument->model.setByteAt(0x0010, 0x3C);
    focusPanel();
    m_dialogs->answerText(typed);
    QTest::keyClick(m_host->panel->tabBar(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(m_dialogs->shown().size(), 2);
    const ScriptedDialogs::Shown &shown = m_dialogs->last();
    QCOMPARE(shown.kind, ScriptedDialogs::Kind::Message);
    QCOMPARE(shown.title, QStringLiteral("Quenor"));
    QCOMPARE(shown.text, response);
    QCOMPARE(shown.icon, Dialogs::Icon::None);
    QCOMPARE(shown.buttons, Dialogs::Buttons::Ok);
    QVERIFY(!m_instrument->model.requests().isEmpty());
    // Only the first request is compared, so any later ones on the same link do not affect the
    // result.
    QCOMPARE(m_instrument->model.requests().first(), request);
}

// The console is run directly, without a key, after the port is closed. It still shows the timeout
// form "?1F1" plus eight zeros, and nothing reaches the instrument.
void TestServiceConsole::notConnected_showsTimeoutResult()
{
    startConsole(SilentPeriod);
    m_link->ClosePort();
    m_dialogs->answerText(QStringLiteral("F1"));
    m_console->run();
    QCOMPARE(m_dialogs->last().text, QStringLiteral("Response: ?1F100000000"));
    QVERIFY(m_instrument->model.requests().isEmpty());
}

QTEST_MAIN(TestServiceConsole)
#include "tst_serviceconsole.moc"
