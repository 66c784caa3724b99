/*
 * Tests SerialLink, the request-and-reply line to the instrument, and the ReadMemory and
 * WriteMemory helpers built on it, against emulators on pseudo-terminals. SendCommand sends a
 * request, waits while the reply timer runs and resends at each expiry, six sends in all before
 * giving up; ReplyText then holds "?1", the command code and eight zeros. The wait ends at once if
 * the port closes or vanishes or the application exits, and a request made during a wait runs
 * after it. ReadMemory and WriteMemory make up to five such transactions per byte and report
 * through a flag whether a matching answer came.
 */
#include "PortFixture.h"

#include "device/DeviceMemory.h"
#include "device/SerialLink.h"
#include "device/core/CommandTransaction.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <utility>

namespace {

constexpr int Period = 20; // ms: the resend rules run in a fraction of a second
// Tests that expect an answer at the first send: no resend even on a busy machine.
constexpr int Patient = 5000;

// The link's reply timer, whose expiries are the resends.
QTimer *ReplyTimer(SerialLink &link)
{
    // The link creates its timer under the object name tmTimeOut; qFatal ends the run if it is
    // missing, since the tests that use this need its expiries.
    auto *timer = link.findChild<QTimer *>(QStringLiteral("tmTimeOut"));
    if (!timer)
        qFatal("the link has no reply timer");
    return timer;
}

} // namespace

class TestSerialLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test so every test starts from isolated port settings in the temporary
    // directory.
    void init();

    void components_namedAndConfigured();
    void portName_defaultsAndSetting_data();
    void portName_defaultsAndSetting();
    void openPort_missingPathFails();

    void sendCommand_identifies();
    void sendCommand_survivesLineFaults_data();
    void sendCommand_survivesLineFaults();
    void sendCommand_replyAfterResends();
    void sendCommand_silentInstrument_sixSendsThenTimeoutResult();
    void sendCommand_closedPort_endsAsSilent();
    void sendCommand_portOpenedDuringWait_getsNoLine();
    void closePort_duringWait_endsAtOnceAndNothingGoesToTheNextPort();
    void sendCommand_portVanishesMidTransaction_endsAtOnce();
    void sendCommand_secondRequestDuringWait_runsAfterFirst();

    void sendCommand_applicationExit_endsWaitAtOnce();

    void memory_readsAndWrites();
    void memory_wrongEchoesRepeated();
    void memory_silentInstrument_fiveAttemptsUnconfirmed();

private:
    // Opens the emulator, maps the COM number to its pty path and applies the line settings before
    // OpenPort, which opens the port by that number; returns false if either open fails.
    bool connectTo(SerialLink &link, EmulatedInstrument &instrument, int port = 1);

    QTemporaryDir m_dir;
};

void TestSerialLink::init()
{
    QVERIFY(m_dir.isValid());
    IsolatePorts(m_dir);
}

bool TestSerialLink::connectTo(SerialLink &link, EmulatedInstrument &instrument, int port)
{
    if (!instrument.open())
        return false;
    MapPort(port, instrument.path());
    link.applyLineSettings();
    link.setPortNumber(port);
    return link.OpenPort();
}

// The timer is precise, runs at the period given to the constructor and is idle until a command is
// sent. The serial port, found by its object name cmQuenor once open, runs at 9600 baud, 8 data
// bits, no parity, one stop bit, no flow control.
void TestSerialLink::components_namedAndConfigured()
{
    SerialLink link(Period);
    auto *timer = link.findChild<QTimer *>(QStringLiteral("tmTimeOut"));
    QVERIFY(timer);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(timer->interval(), Period);
    QVERIFY(!timer->isActive());

    EmulatedInstrument instrument;
    QVERIFY(connectTo(link, instrument));
    auto *port = link.findChild<QSerialPort *>(QStringLiteral("cmQuenor"));
    QVERIFY(port);
    QCOMPARE(port->baudRate(), 9600);
    QCOMPARE(port->dataBits(), QSerialPort::Data8);
    QCOMPARE(port->parity(), QSerialPort::NoParity);
    QCOMPARE(port->stopBits(), QSerialPort::OneStop);
    QCOMPARE(port->flowControl(), QSerialPort::NoFlowControl);
    QVERIFY(link.isOpen());
    link.ClosePort();
    QVERIFY(!link.isOpen());
    link.ClosePort(); // closing twice is harmless
}

// On Windows a COM number is its own device name. Elsewhere the defaults are COM1 to 4 on ttyS0 to
// 3, COM5 to 12 on ttyUSB0 to 7 and COM13 to 16 on ttyACM0 to 3; a path mapped for the port takes
// precedence.
void TestSerialLink::portName_defaultsAndSetting_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");
#ifdef Q_OS_WIN
    QTest::newRow("COM1") << 1 << QStringLiteral("COM1");
    QTest::newRow("COM16") << 16 << QStringLiteral("COM16");
#else
    QTest::newRow("COM1") << 1 << QStringLiteral("/dev/ttyS0");
    QTest::newRow("COM4") << 4 << QStringLiteral("/dev/ttyS3");
    QTest::newRow("COM5") << 5 << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("COM12") << 12 << QStringLiteral("/dev/ttyUSB7");
    QTest::newRow("COM13") << 13 << QStringLiteral("/dev/ttyACM0");
    QTest::newRow("COM16") << 16 << QStringLiteral("/dev/ttyACM3");
#endif
}

void TestSerialLink::portName_defaultsAndSetting()
{
    QFETCH(int, port);
    QFETCH(QString, name);
    // Removing the port's key first yields the default name whatever earlier tests stored.
    AppSettings::Open().remove(AppSettings::PortKey(port));
    QCOMPARE(SerialLink::portName(port), name);
#ifndef Q_OS_WIN
    const QString path = QStringLiteral("/dev/serial/by-id/usb-adapter-%1").arg(port);
    MapPort(port, path);
    QCOMPARE(SerialLink::portName(port), path);
#endif
}

// COM7 was never mapped here, so opening it fails and the link stays closed.
void TestSerialLink::openPort_missingPathFails()
{
    SerialLink link(Period);
    link.applyLineSettings();
    link.setPortNumber(7);
    QVERIFY(!link.OpenPort());
    QVERIFY(!link.isOpen());
}

// With a 5-second period the reply comes at the first send: one request, and isWaiting is false
// once SendCommand returns.
void TestSerialLink::sendCommand_identifies()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    QVERIFY(connectTo(link, instrument, 3));
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
    QVERIFY(!link.isWaiting());
    QCOMPARE(instrument.model.requests().size(), 1);
}

void TestSerialLink::sendCommand_survivesLineFaults_data()
{
    QTest::addColumn<bool>("echo");
    QTest::addColumn<bool>("garbage");
    QTest::addColumn<int>("split");

    QTest::newRow("echo of the request") << true << false << 0;
    QTest::newRow("noise before the reply") << false << true << 0;
    QTest::newRow("reply in pieces of 3") << false << false << 3;
    QTest::newRow("reply in single bytes after echo and noise") << true << true << 1;
}

// Echoes, noise and split replies are all filtered out: the link returns the reply for address
// 0x2000 from a single request, with no resend.
void TestSerialLink::sendCommand_survivesLineFaults()
{
    QFETCH(bool, echo);
    QFETCH(bool, garbage);
    QFETCH(int, split);

    SerialLink link(Patient);
    EmulatedInstrument instrument;
    instrument.model.faults.echoRequest = echo;
    instrument.model.faults.garbageBeforeReply = garbage;
    instrument.pty.setSplitReplies(split);
    instrument.pty.setSplitGap(1);
    instrument.model.setByteAt(0x2000, 0xA5);
    QVERIFY(connectTo(link, instrument));

    link.SendCommand("25,2000");
    QCOMPARE(link.ReplyText(), QByteArray("?125,2000,A5"));
    QCOMPARE(instrument.model.requests().size(), 1);
}

void TestSerialLink::sendCommand_replyAfterResends()
{
    // Long enough that each answer comes back within its period on a busy machine.
    SerialLink link(100);
    EmulatedInstrument instrument;
    // The emulator passes over the first two copies of a request and answers the third, which the
    // resends deliver.
    instrument.model.faults.answerFromArrival = 3;
    QVERIFY(connectTo(link, instrument));
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
    // A slow answer may cross one more resend; the transaction ends all the same.
    QVERIFY(instrument.model.requests().size() >= 3);
}

// A silent instrument: SendCommand waits out six periods (5 ms allowed for timer rounding) and
// then returns the timeout text; the six requests are identical copies.
void TestSerialLink::sendCommand_silentInstrument_sixSendsThenTimeoutResult()
{
    SerialLink link(Period);
    EmulatedInstrument instrument;
    instrument.model.faults.silent = true;
    QVERIFY(connectTo(link, instrument));

    QElapsedTimer clock;
    clock.start();
    link.SendCommand("25,2000");
    QCOMPARE(link.ReplyText(), QByteArray("?12500000000"));
    // 6 * 20 - 5 = 115 ms at least.
    QVERIFY(clock.elapsed() >= 6 * Period - 5);
    QTRY_COMPARE(instrument.model.requests().size(), 6);
    QCOMPARE(instrument.model.requests(), QByteArrayList(6, instrument.model.requests().first()));

    // The next transaction gets its own resends.
    instrument.model.clearRequests();
    link.SendCommand("F1");
    // F1 ends the same way: "?1", code F1, eight zeros.
    QCOMPARE(link.ReplyText(), QByteArray("?1F100000000"));
    QTRY_COMPARE(instrument.model.requests().size(), 6);
}

// With no open port, and again after a failed OpenPort, the transaction ends with the same text as
// a silent instrument and the link is not left waiting.
void TestSerialLink::sendCommand_closedPort_endsAsSilent()
{
    SerialLink link(Period);
    link.applyLineSettings();
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F100000000"));
    QVERIFY(!link.isWaiting());

    link.setPortNumber(2);
    QVERIFY(!link.OpenPort());
    link.SendCommand("25,0000");
    QCOMPARE(link.ReplyText(), QByteArray("?12500000000"));
}

// The timer's first expiry opens the port mid-wait; the remaining resends must not go out on it,
// so the emulator still has no request two periods after SendCommand returns.
void TestSerialLink::sendCommand_portOpenedDuringWait_getsNoLine()
{
    SerialLink link(Period);
    link.applyLineSettings();
    EmulatedInstrument instrument;
    QVERIFY(instrument.open());
    MapPort(1, instrument.path());
    link.setPortNumber(1);

    // The port opens at the first expiry; four resends are still to come.
    QTimer *timer = ReplyTimer(link);
    bool opened = false;
    connect(timer, &QTimer::timeout, &link, [&] {
        if (!link.isOpen())
            opened = link.OpenPort();
    });
    link.SendCommand("F1");
    QVERIFY(opened);
    QCOMPARE(link.ReplyText(), QByteArray("?1F100000000"));
    QTest::qWait(2 * Period);
    QVERIFY(instrument.model.requests().isEmpty());
}

// The port is closed and another opened from inside the first request's arrival; the wait ends
// before any expiry, and the new port gets no resend of the old request.
void TestSerialLink::closePort_duringWait_endsAtOnceAndNothingGoesToTheNextPort()
{
    SerialLink link(Patient);
    EmulatedInstrument silent;
    silent.model.faults.silent = true;
    EmulatedInstrument next;
    QVERIFY(next.open());
    MapPort(2, next.path());
    QVERIFY(connectTo(link, silent, 1));

    // What a search started during the wait does: close, then open another port.
    bool reopened = false;
    connect(&silent.pty, &PtyInstrument::requestReceived, &link, [&] {
        link.ClosePort();
        link.setPortNumber(2);
        reopened = link.OpenPort();
    });
    const QSignalSpy expiries(ReplyTimer(link), &QTimer::timeout);
    link.SendCommand("F1");
    QVERIFY(reopened);
    QCOMPARE(link.ReplyText(), QByteArray("?1F100000000"));
    QCOMPARE(expiries.size(), 0); // ended before the first resend was due
    QVERIFY(!link.isWaiting());
    QCOMPARE(silent.model.requests().size(), 1);
    QVERIFY(next.model.requests().isEmpty());

    // The new port serves the next transaction.
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F1,4173-528"));
}

// The emulator vanishes right after taking the request; the link sees the port gone, ends the wait
// without a resend and is left closed.
void TestSerialLink::sendCommand_portVanishesMidTransaction_endsAtOnce()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    instrument.model.faults.silent = true;
    QVERIFY(connectTo(link, instrument));

    connect(&instrument.pty, &PtyInstrument::requestReceived, &instrument.pty,
            &PtyInstrument::vanish, Qt::QueuedConnection);
    const QSignalSpy expiries(ReplyTimer(link), &QTimer::timeout);
    link.SendCommand("F1");
    QCOMPARE(link.ReplyText(), QByteArray("?1F100000000"));
    QCOMPARE(expiries.size(), 0); // ended before the first resend was due
    QVERIFY(!link.isOpen());
    QCOMPARE(instrument.model.requests().size(), 1);

    // The link stays usable: it opens the device when it is back.
    disconnect(&instrument.pty, &PtyInstrument::requestReceived, nullptr, nullptr);
    instrument.model.faults.silent = false;
    QVERIFY(instrument.open());
    MapPort(1, instrument.path());
    QVERIFY(link.OpenPort());
    link.SendCommand("25,0000");
    QCOMPARE(link.ReplyText(), QByteArray("?125,0000,00"));
}

// Replies are held back by 60 ms, so the queued slot runs while the first F1 is still waiting. The
// nested SendCommand must hold its request until the first transaction is over; the arrival times
// show it reached the emulator no earlier than the delay.
void TestSerialLink::sendCommand_secondRequestDuringWait_runsAfterFirst()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    instrument.model.setByteAt(0x0010, 0x42);
    const int delay = Period * 3;
    instrument.pty.setReplyDelay(delay);
    QVERIFY(connectTo(link, instrument));

    QElapsedTimer clock;
    QList<qint64> arrivals;
    connect(&instrument.pty, &PtyInstrument::requestReceived, this,
            [&] { arrivals.append(clock.elapsed()); });

    // The second request is made as soon as the first has arrived, well inside
    // the first one's wait (the reply is held back by the delay). Queued: the
    // emulator takes up the reply only once the signal has returned.
    QByteArray secondReply;
    bool asked = false;
    bool secondWhileWaiting = false;
    bool secondDone = false;
    connect(
        &instrument.pty, &PtyInstrument::requestReceived, &link,
        [&] {
            // std::exchange sets asked and returns its old value, so only the first arrival starts
            // the nested request; the nested request's own arrival would otherwise start a third.
            if (std::exchange(asked, true))
                return;
            secondWhileWaiting = link.isWaiting();
            link.SendCommand("25,0010");
            secondReply = link.ReplyText();
            secondDone = true;
        },
        Qt::QueuedConnection);
    clock.start();
    link.SendCommand("F1");

    QVERIFY(secondDone);
    QVERIFY(secondWhileWaiting);
    QCOMPARE(secondReply, QByteArray("?125,0010,42"));
    // The first caller finds the second transaction's reply.
    QCOMPARE(link.ReplyText(), QByteArray("?125,0010,42"));
    QCOMPARE(instrument.model.requests().size(), 2);
    QVERIFY(instrument.model.requests().at(0).endsWith("F1"));
    QVERIFY(instrument.model.requests().at(1).endsWith("25,0010"));
    // The second request left only after the first reply had come back.
    QCOMPARE(arrivals.size(), 2);
    QVERIFY2(arrivals.at(1) >= delay, qPrintable(QString::number(arrivals.at(1))));
}

// A silent instrument and a 5-second period, so the wait can only end early through the
// application exit.
void TestSerialLink::sendCommand_applicationExit_endsWaitAtOnce()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    instrument.model.faults.silent = true;
    QVERIFY(connectTo(link, instrument));

    // Exiting makes every event loop return at once: a wait must not spin on.
    QTimer exitTimer;
    exitTimer.setSingleShot(true);
    connect(&exitTimer, &QTimer::timeout, QCoreApplication::instance(),
            [] { QCoreApplication::exit(0); });
    // Fires after 20 ms, long before the first resend would be due.
    exitTimer.start(Period);
    // However this test ends, leave the application able to run event loops for
    // the tests after it: only QCoreApplication::exec() clears the exit.
    const auto restore = qScopeGuard([&exitTimer] {
        exitTimer.stop();
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        // exec returns at the queued quit, which clears the exit state left by exit(0).
        QCoreApplication::exec();
    });
    const QSignalSpy expiries(ReplyTimer(link), &QTimer::timeout);
    link.SendCommand("25,2000");
    QCOMPARE(link.ReplyText(), QByteArray("?12500000000"));
    QCOMPARE(expiries.size(), 0); // ended before the first resend was due
    QVERIFY(!link.isWaiting());

    // Later transactions end at once and write nothing.
    link.SendCommand("26,2000,05");
    QCOMPARE(link.ReplyText(), QByteArray("?12600000000"));
    QTest::qWait(Period);
    QCOMPARE(instrument.model.requests().size(), 1);
}

// Each address holds the low byte of address * 7 + 3; for 0x1000 that is 0x7003, stored as 0x03.
// All four must read back confirmed.
void TestSerialLink::memory_readsAndWrites()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    QVERIFY(connectTo(link, instrument));
    for (int address : {0x0000, 0x1000, 0x2095, 0xFFFF})
        instrument.model.setByteAt(address, quint8(address * 7 + 3));

    for (int address : {0x0000, 0x1000, 0x2095, 0xFFFF}) {
        bool confirmed = false;
        QCOMPARE(ReadMemory(link, address, &confirmed), (address * 7 + 3) & 0xFF);
        QVERIFY(confirmed);
    }

    bool confirmed = false;
    WriteMemory(link, 0x2000, 0x7E, &confirmed);
    QVERIFY(confirmed);
    QCOMPARE(instrument.model.byteAt(0x2000), quint8(0x7E));

    // A value beyond a byte goes as its low byte, which the echo confirms.
    instrument.model.clearRequests();
    // 300 goes as 0x2C in a single request, confirmed by its echo.
    WriteMemory(link, 0x2001, 300, &confirmed);
    QVERIFY(confirmed);
    QCOMPARE(instrument.model.byteAt(0x2001), quint8(0x2C));
    QCOMPARE(instrument.model.requests().size(), 1);
}

// A reply for the wrong address is not accepted: three of them make three more attempts, four
// requests in all. A write echo with the wrong value is retried the same way: two bad echoes,
// three requests.
void TestSerialLink::memory_wrongEchoesRepeated()
{
    SerialLink link(Patient);
    EmulatedInstrument instrument;
    instrument.model.setByteAt(0x2000, 0x11);
    instrument.model.faults.wrongAddressReplies = 3;
    QVERIFY(connectTo(link, instrument));

    bool confirmed = false;
    QCOMPARE(ReadMemory(link, 0x2000, &confirmed), 0x11);
    QVERIFY(confirmed);
    QCOMPARE(instrument.model.requests().size(), 4);

    instrument.model.clearRequests();
    instrument.model.faults.wrongValueReplies = 2;
    WriteMemory(link, 0x2000, 0x22, &confirmed);
    QVERIFY(confirmed);
    QCOMPARE(instrument.model.requests().size(), 3);
}

// Five attempts of six sends each make 30 requests; the failed read returns 0 and clears
// confirmed, and the failed write clears it too. QTRY_COMPARE waits for resends still in flight.
void TestSerialLink::memory_silentInstrument_fiveAttemptsUnconfirmed()
{
    SerialLink link(Period);
    EmulatedInstrument instrument;
    instrument.model.setByteAt(0x2000, 0x11);
    instrument.model.faults.silent = true;
    QVERIFY(connectTo(link, instrument));

    // confirmed starts true so the test sees the helper set it to false.
    bool confirmed = true;
    QCOMPARE(ReadMemory(link, 0x2000, &confirmed), 0);
    QVERIFY(!confirmed);
    QTRY_COMPARE(instrument.model.requests().size(), 5 * 6);

    instrument.model.clearRequests();
    confirmed = true;
    WriteMemory(link, 0x0000, 0, &confirmed);
    QVERIFY(!confirmed);
    QTRY_COMPARE(instrument.model.requests().size(), 5 * 6);
}

// Runs the slots under a QCoreApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
