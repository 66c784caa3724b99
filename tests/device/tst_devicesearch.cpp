/*
 * Tests ConnectDevice, which looks for the instrument on COM1 to COM16 and reports the outcome to
 * a view. Each test maps COM numbers to emulated instruments on pseudo-terminals through port
 * settings kept in a temporary directory. The search tries the saved port first: if it identifies
 * as 4173-528 the link stays open on it, and if it is silent no scan follows. Without a usable
 * saved port the ports are probed side by side, the highest one that identifies wins and its
 * number is saved. The view gets one caption, and transfers are enabled only on success.
 */
#include "PortFixture.h"
#include "RecordingView.h"

#include "device/DeviceSearch.h"
#include "device/SerialLink.h"

#include <QTest>

#include <memory>

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test: drops the previous test's instruments and isolates port settings in
    // the temporary directory again, so no mapping or saved port carries over.
    void init();

    void captions();
    void noSavedPortNoInstrument_notConnectedAndNothingStored();
    void savedPortAnswers_connectsAndStaysOpen();
    void savedPortSilent_noScan();
    void scan_highestAnsweringPortWins_data();
    void scan_highestAnsweringPortWins();
    void wrongIdentity_notFound();
    void replyInPieces_found_data();
    void replyInPieces_found();
    void storedCommPort_data();
    void storedCommPort();
    void searchAgain_samePort_staysConnected();
    void searchDuringSearch_doesNothing();
    void scan_portsSideBySide_data();
    void scan_portsSideBySide();

private:
    // An instrument on port, answering with identity; silent when asked.
    EmulatedInstrument &addInstrument(int port, const QByteArray &identity = "4173-528",
                                      bool silent = false);

    QTemporaryDir m_dir;
    // unique_ptr keeps each instrument at a fixed address, so the references addInstrument returns
    // stay valid as the vector grows.
    std::vector<std::unique_ptr<EmulatedInstrument>> m_instruments;
};

void TestDeviceSearch::init()
{
    m_instruments.clear();
    QVERIFY(m_dir.isValid());
    IsolatePorts(m_dir);
}

// Opens a pseudo-terminal for the emulator and maps the COM number to its path; failing to open
// ends the run with qFatal, as no test can go on without the port.
EmulatedInstrument &TestDeviceSearch::addInstrument(int port, const QByteArray &identity,
                                                    bool silent)
{
    auto instrument = std::make_unique<EmulatedInstrument>();
    instrument->model.faults.identity = identity;
    instrument->model.faults.silent = silent;
    if (!instrument->open())
        qFatal("cannot open a pty");
    MapPort(port, instrument->path());
    m_instruments.push_back(std::move(instrument));
    return *m_instruments.back();
}

void TestDeviceSearch::captions()
{
    QCOMPARE(ConnectionView::connectedCaption(7), QStringLiteral("Quenor - connected on COM7"));
    QCOMPARE(ConnectionView::connectedCaption(16), QStringLiteral("Quenor - connected on COM16"));
    QCOMPARE(ConnectionView::notConnectedCaption(), QStringLiteral("Quenor - not connected."));
}

// Nothing on any port: one not-connected caption, transfers off, the link closed and no CommPort
// key written.
void TestDeviceSearch::noSavedPortNoInstrument_notConnectedAndNothingStored()
{
    SerialLink link(SearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);
    QCOMPARE(view.calls, QStringList{ConnectionView::notConnectedCaption()});
    QVERIFY(!view.transfersEnabled);
    QVERIFY(!link.isOpen());
    QVERIFY(!AppSettings::Open().contains(AppSettings::CommPort));
}

// The saved port answers, so the search stops there after one request; the F1 sent afterwards is
// the second request, showing the link stayed open on COM3.
void TestDeviceSearch::savedPortAnswers_connectsAndStaysOpen()
{
    EmulatedInstrument &instrument = addInstrument(3);
    StoreCommPort(QStringLiteral("3"));
    SerialLink link(SearchPeriod);
    link.applyLineSettings();
    RecordingView view;
    ConnectDevice(link, view);

    QCOMPARE(view.calls, QStringList{QStringLiteral("Quenor - connected on COM3")});
    QVERIFY(view.transfersEnabled);
    QCOMPARE(StoredCommPort(), QStringLiteral("3"));
    QVERIFY(link.isOpen());
    QCOMPARE(link.portNumber(), 3);

    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
    QCOMPARE(instrument.model.requests().size(), 2);
}

// The saved port is silent, so the search ends without scanning: COM5 gets no request and the
// saved 3 is kept. The 6 requests are the probe and its five resends; QTRY_COMPARE allows for
// resends still on their way to the emulator.
void TestDeviceSearch::savedPortSilent_noScan()
{
    EmulatedInstrument &silent = addInstrument(3, "4173-528", true);
    EmulatedInstrument &elsewhere = addInstrument(5);
    StoreCommPort(QStringLiteral("3"));
    SerialLink link(SilentSearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);

    QCOMPARE(view.calls, QStringList{ConnectionView::notConnectedCaption()});
    QVERIFY(!link.isOpen());
    QCOMPARE(StoredCommPort(), QStringLiteral("3"));
    QTRY_COMPARE(silent.model.requests().size(), 6);
    QCOMPARE(elsewhere.model.requests().size(), 0);
}

void TestDeviceSearch::scan_highestAnsweringPortWins_data()
{
    QTest::addColumn<QList<int>>("ports");
    QTest::addColumn<int>("found");

    QTest::newRow("COM2 and COM7") << QList<int>{2, 7} << 7;
    QTest::newRow("COM1, the first") << QList<int>{1} << 1;
    QTest::newRow("COM16, the last") << QList<int>{16} << 16;
    QTest::newRow("COM1 and COM16") << QList<int>{1, 16} << 16;
}

// Each instrument gets one request from the scan. In every row the last instrument added is on the
// highest port, so its count reaching 2 after F1 shows the link is open on it.
void TestDeviceSearch::scan_highestAnsweringPortWins()
{
    QFETCH(QList<int>, ports);
    QFETCH(int, found);
    for (int port : ports)
        addInstrument(port);
    SerialLink link(SearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);

    QCOMPARE(view.calls, QStringList{ConnectionView::connectedCaption(found)});
    QCOMPARE(StoredCommPort(), QString::number(found));
    QVERIFY(link.isOpen());
    QCOMPARE(link.portNumber(), found);
    // Every instrument was asked once; the one found answers on the open port.
    for (const auto &instrument : m_instruments)
        QCOMPARE(instrument->model.requests().size(), 1);
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
    QCOMPARE(m_instruments.back()->model.requests().size(), 2);
}

// A reply that only begins with the expected identity does not match, so the port is not taken and
// nothing is saved.
void TestDeviceSearch::wrongIdentity_notFound()
{
    EmulatedInstrument &other = addInstrument(4, "4173-5280");
    SerialLink link(SearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);
    QCOMPARE(view.calls, QStringList{ConnectionView::notConnectedCaption()});
    QCOMPARE(other.model.requests().size(), 1);
    QVERIFY(!AppSettings::Open().contains(AppSettings::CommPort));
}

void TestDeviceSearch::replyInPieces_found_data()
{
    QTest::addColumn<bool>("savedPort");
    QTest::addColumn<int>("chunk");

    // As a USB adapter delivers it at 9600 baud: the identity comes in several reads.
    QTest::newRow("scanned, single bytes") << false << 1;
    QTest::newRow("scanned, pieces of 4") << false << 4;
    QTest::newRow("the saved port, single bytes") << true << 1;
}

// The emulator cuts each reply into chunks of the given size, spaced apart; both the scan and the
// saved-port probe must join the pieces, so one request still finds COM9.
void TestDeviceSearch::replyInPieces_found()
{
    QFETCH(bool, savedPort);
    QFETCH(int, chunk);
    EmulatedInstrument &instrument = addInstrument(9);
    instrument.pty.setSplitReplies(chunk);
    instrument.pty.setSplitGap(2);
    if (savedPort)
        StoreCommPort(QStringLiteral("9"));
    SerialLink link(SearchPeriod);
    link.applyLineSettings();
    RecordingView view;
    ConnectDevice(link, view);

    QCOMPARE(view.calls, QStringList{ConnectionView::connectedCaption(9)});
    QCOMPARE(instrument.model.requests().size(), 1);
    QVERIFY(link.isOpen());
}

// read is what SavedCommPort(1) yields after the value is stored; connectedOn 0 means no
// connection. A stored 16 is taken as the saved port, and with nothing on COM16 the search ends
// unconnected without scanning for COM6.
void TestDeviceSearch::storedCommPort_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("connectedOn");

    // The instrument is on COM6; a value that reads as 0 scans and finds it.
    QTest::newRow("its port") << QStringLiteral("6") << 6 << 6;
    QTest::newRow("surrounding spaces") << QStringLiteral(" 6 ") << 6 << 6;
    QTest::newRow("another port") << QStringLiteral("16") << 16 << 0;
    QTest::newRow("zero") << QStringLiteral("0") << 0 << 6;
    QTest::newRow("empty") << QString() << 0 << 6;
    QTest::newRow("above 16") << QStringLiteral("17") << 0 << 6;
    QTest::newRow("negative") << QStringLiteral("-3") << 0 << 6;
    QTest::newRow("fraction") << QStringLiteral("3.5") << 0 << 6;
    QTest::newRow("text") << QStringLiteral("COM3") << 0 << 6;
    // Too large for an int, so it reads as 0 and the scan runs.
    QTest::newRow("huge") << QStringLiteral("99999999999999999999") << 0 << 6;
}

// SavedCommPort's argument comes back when nothing is stored, as the first two checks show. When
// connected the found port is written back as a plain number, so " 6 " becomes "6"; when not, the
// stored text stays exactly as given.
void TestDeviceSearch::storedCommPort()
{
    QFETCH(QString, stored);
    QFETCH(int, read);
    QFETCH(int, connectedOn);

    QCOMPARE(SavedCommPort(0), 0);
    QCOMPARE(SavedCommPort(1), 1);
    StoreCommPort(stored);
    QCOMPARE(SavedCommPort(1), read);

    addInstrument(6);
    SerialLink link(SearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);
    QCOMPARE(view.caption, connectedOn ? ConnectionView::connectedCaption(connectedOn)
                                       : ConnectionView::notConnectedCaption());
    QCOMPARE(StoredCommPort(), connectedOn ? QString::number(connectedOn) : stored);
}

// The second search finds the port open from the first: it must close it
// before probing, or its probe fails to open the very port it wants.
void TestDeviceSearch::searchAgain_samePort_staysConnected()
{
    EmulatedInstrument &instrument = addInstrument(1);
    StoreCommPort(QStringLiteral("1"));
    SerialLink link(SearchPeriod);
    link.applyLineSettings();
    RecordingView view;
    ConnectDevice(link, view);
    QVERIFY(link.isOpen());

    // The second search on the open link probes the saved port again: 2 requests in all, and the
    // same caption twice.
    ConnectDevice(link, view);
    QCOMPARE(view.calls, QStringList(2, ConnectionView::connectedCaption(1)));
    QVERIFY(link.isOpen());
    QCOMPARE(link.portNumber(), 1);
    QCOMPARE(StoredCommPort(), QStringLiteral("1"));
    QCOMPARE(instrument.model.requests().size(), 2);
}

// A search started while another runs returns without touching its view. It is started from the
// silent COM3's first request, so it lands inside the first search's probe.
void TestDeviceSearch::searchDuringSearch_doesNothing()
{
    addInstrument(2);
    EmulatedInstrument &silent = addInstrument(3, "4173-528", true);
    SerialLink link(SilentSearchPeriod);
    link.applyLineSettings();
    RecordingView view;

    // A second search asked for while COM3 is probed, as OK on COM2 would.
    RecordingView secondView;
    bool asked = false;
    connect(&silent.pty, &PtyInstrument::requestReceived, &link, [&] {
        if (asked)
            return;
        asked = true;
        StoreCommPort(QStringLiteral("2"));
        ConnectDevice(link, secondView);
    });
    ConnectDevice(link, view);

    QVERIFY(asked);
    QVERIFY(secondView.calls.isEmpty());
    // The first search still ends on COM2, the only port that identified, since COM3 never
    // answers.
    QCOMPARE(view.calls, QStringList{QStringLiteral("Quenor - connected on COM2")});
    QCOMPARE(StoredCommPort(), QStringLiteral("2"));
    QCOMPARE(link.portNumber(), 2);
    // The probe of COM3 ran its course, undisturbed.
    QTRY_COMPARE(silent.model.requests().size(), 6);
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
}

void TestDeviceSearch::scan_portsSideBySide_data()
{
    QTest::addColumn<QList<int>>("answering");
    QTest::addColumn<QList<int>>("silent");
    QTest::addColumn<QList<int>>("otherDevice");
    QTest::addColumn<QList<int>>("vanishing");
    QTest::addColumn<int>("found");

    // fifteen holds COM1 to COM15; fifteen + {16} is all sixteen.
    QList<int> fifteen;
    for (int port = 1; port <= 15; ++port)
        fifteen.append(port);
    QTest::newRow("15 silent ports, the instrument on COM16")
        << QList<int>{16} << fifteen << QList<int>{} << QList<int>{} << 16;
    QTest::newRow("all 16 silent")
        << QList<int>{} << fifteen + QList<int>{16} << QList<int>{} << QList<int>{} << 0;
    QTest::newRow("silent above the instrument")
        << QList<int>{3} << QList<int>{1, 9, 14} << QList<int>{} << QList<int>{} << 3;
    QTest::newRow("another device above the instrument")
        << QList<int>{5} << QList<int>{} << QList<int>{12} << QList<int>{} << 5;
    QTest::newRow("a port vanishing during the probe")
        << QList<int>{2} << QList<int>{4} << QList<int>{} << QList<int>{8} << 2;
    QTest::newRow("two instruments, a silent port between")
        << QList<int>{6, 11} << QList<int>{7} << QList<int>{} << QList<int>{15} << 11;
}

// The ports are probed side by side with the rules of the one-by-one search:
// each silent port gets its request and every resend, the highest port that
// identifies wins, and no port but the connected one stays open.
void TestDeviceSearch::scan_portsSideBySide()
{
    QFETCH(QList<int>, answering);
    QFETCH(QList<int>, silent);
    QFETCH(QList<int>, otherDevice);
    QFETCH(QList<int>, vanishing);
    QFETCH(int, found);

    for (int port : answering)
        addInstrument(port);
    for (int port : silent)
        addInstrument(port, "4173-528", true);
    for (int port : otherDevice)
        addInstrument(port, "9999-000");
    // A vanishing port drops out, queued, once its first request has arrived, so it disappears
    // mid-probe.
    for (int port : vanishing) {
        EmulatedInstrument &gone = addInstrument(port, "4173-528", true);
        connect(&gone.pty, &PtyInstrument::requestReceived, &gone.pty, &PtyInstrument::vanish,
                Qt::QueuedConnection);
    }
    SerialLink link(MediumSearchPeriod);
    RecordingView view;
    ConnectDevice(link, view);

    QCOMPARE(view.caption, found ? ConnectionView::connectedCaption(found)
                                 : ConnectionView::notConnectedCaption());
    QCOMPARE(link.isOpen(), found != 0);
    if (found)
        QCOMPARE(link.portNumber(), found);
    // Silent ports still open must have had all six sends. Instruments with a negative hostOpens()
    // are skipped; otherwise the found port must show 1 and every other port 0.
    for (const auto &instrument : m_instruments) {
        if (instrument->model.faults.silent && instrument->pty.isOpen())
            QCOMPARE(instrument->model.requests().size(), 6);
        const int opens = instrument->pty.hostOpens();
        if (opens < 0)
            continue;
        // portName(found) is the path mapped for the found COM, which picks out the connected
        // instrument.
        const bool connected = found && instrument->path() == SerialLink::portName(found);
        QCOMPARE(opens, connected ? 1 : 0);
    }
}

QTEST_GUILESS_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"
