/*
 * Bytes the host writes to the pty master are read by readHost and either fed to the model at once
 * or, when paced, queued with the time the receive Wire says each has fully arrived, for service
 * to feed once that time comes. Each reply the model returns is queued by queueReply with a due
 * time per byte, from the reply delay, the split settings and the transmit Wire, and writeDue
 * writes the bytes whose time has come. schedule then arms one wake-up (a timerfd on Linux, else
 * the QTimer) for the earliest pending receive or transmit time, so that service runs again then.
 * On Linux an inotify watch on the slave's path counts host opens and closes, and when the last
 * host closes, pending replies and replies still unread in the terminal are discarded. closeAll
 * resets all of this, and both vanish and the destructor go through it.
 */
#include "PtyInstrument.h"

#ifdef Q_OS_UNIX

#include "InstrumentModel.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <sys/timerfd.h>
#endif

namespace {

// 10 bits a character (start, 8 data, stop) at 9600 baud: 1.0417 ms.
constexpr qint64 NsPerTenChars = 10LL * 10 * 1'000'000'000 / 9600;
constexpr qint64 RetryNs = 5'000'000; // a full terminal is tried again after this

// NsPerTenChars holds ten characters' time so that the fraction of one character is not lost: 3
// characters give 31,249,998 / 10 = 3,124,999 ns, where 3 × 1,041,666 would give 3,124,998.
qint64 CharsToNs(qint64 chars)
{
    return chars * NsPerTenChars / 10;
}

} // namespace

qint64 PtyInstrument::Wire::endNs() const
{
    return epochNs + CharsToNs(chars);
}

// If the line has gone idle by earliestNs, a new busy period starts there with no characters;
// otherwise the character queues behind the others. Example: epoch 0 with 2 characters ends at
// 2,083,333; claim(1,000,000) makes 3 and returns 3,124,999; claim(5,000,000) then starts afresh
// and returns 6,041,666.
qint64 PtyInstrument::Wire::claim(qint64 earliestNs)
{
    if (earliestNs >= endNs()) {
        epochNs = earliestNs;
        chars = 0;
    }
    ++chars;
    return endNs();
}

PtyInstrument::PtyInstrument(InstrumentModel &model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // The QTimer and the timerfd both lead to service, which works out for itself what is due.
    connect(&m_timer, &QTimer::timeout, this, &PtyInstrument::service);
#ifdef Q_OS_LINUX
    // QTimer counts whole milliseconds; at 9600 baud a character takes 1.04 ms, so
    // the pacing wakes on a timerfd, which counts nanoseconds, where there is one.
    m_wakeFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    // If timerfd_create fails, m_wakeFd stays negative and wakeAfter uses m_timer instead.
    if (m_wakeFd >= 0) {
        auto *wake = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
        connect(wake, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            // Reading the expiration count clears the timerfd's readable state; otherwise the
            // notifier would fire again at once.
            if (::read(m_wakeFd, &expirations, sizeof expirations) > 0)
                service();
        });
    }
#endif
    // Every due time in this class is nanoseconds on this clock.
    m_clock.start();
}

PtyInstrument::~PtyInstrument()
{
    closeAll();
    // The timerfd is closed here and not in closeAll, so that it survives vanish and a later open.
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool PtyInstrument::open()
{
    if (isOpen())
        return true;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return false;
    // Each failure below closes what was opened so far, and the members are set only after every
    // step has succeeded, so a failed open leaves isOpen false.
    char name[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    termios settings{};
    if (slave < 0 || ::tcgetattr(slave, &settings) != 0) {
        if (slave >= 0)
            ::close(slave);
        ::close(master);
        return false;
    }
    ::cfmakeraw(&settings);
    ::cfsetispeed(&settings, B9600);
    ::cfsetospeed(&settings, B9600);
    // CLOCAL ignores modem control lines and CREAD enables the receiver, on top of the raw mode
    // set by cfmakeraw.
    settings.c_cflag |= CLOCAL | CREAD;
    const int flags = ::fcntl(master, F_GETFL);
    // The master is made non-blocking so that readHost's loop ends at EAGAIN instead of blocking
    // the event loop.
    if (::tcsetattr(slave, TCSANOW, &settings) != 0 || flags < 0 ||
        ::fcntl(master, F_SETFL, flags | O_NONBLOCK) != 0) {
        ::close(slave);
        ::close(master);
        return false;
    }
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);

    m_master = master;
    m_slave = slave;
    m_path = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyInstrument::readHost);
#ifdef Q_OS_LINUX
    // Added after the emulator's own open, so only the hosts' opens are seen.
    m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without a watch, m_watch is -1: hostOpens reports -1 and hostPresent treats a host as always
    // present.
    if (m_watch >= 0 && ::inotify_add_watch(m_watch, name, IN_OPEN | IN_CLOSE) < 0) {
        ::close(m_watch);
        m_watch = -1;
    }
    if (m_watch >= 0) {
        m_watchNotifier = new QSocketNotifier(m_watch, QSocketNotifier::Read, this);
        connect(m_watchNotifier, &QSocketNotifier::activated, this, &PtyInstrument::watchHost);
    }
#endif
    return true;
}

QString PtyInstrument::portPath() const
{
    return m_path;
}

void PtyInstrument::setPaced(bool paced)
{
    m_paced = paced;
}

void PtyInstrument::setReplyDelay(int ms)
{
    // A negative delay counts as 0.
    m_replyDelayNs = qint64(std::max(ms, 0)) * 1'000'000;
}

void PtyInstrument::setSplitReplies(int chunk)
{
    // 0 means no splitting: queueReply then takes the whole reply as one piece.
    m_splitChunk = std::max(chunk, 0);
}

void PtyInstrument::setSplitGap(int ms)
{
    m_splitGapNs = qint64(std::max(ms, 0)) * 1'000'000;
}

void PtyInstrument::vanish()
{
    closeAll();
}

void PtyInstrument::closeAll()
{
    // The wake-up is disarmed first so that service does not fire on the closed pty; the notifiers
    // are deleted before the descriptors they watch are closed. m_vanishing is reset so that a
    // later open answers again.
    wakeAfter(-1);
    delete m_notifier;
    m_notifier = nullptr;
    delete m_watchNotifier;
    m_watchNotifier = nullptr;
    if (m_watch >= 0)
        ::close(m_watch);
    m_watch = -1;
    m_hostOpens = 0;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    m_rxBytes.clear();
    m_rxDue.clear();
    m_txBytes.clear();
    m_txDue.clear();
    m_writeRetryNs = -1;
    m_rxWire = {};
    m_txWire = {};
    m_vanishing = false;
}

void PtyInstrument::readHost()
{
    // A host opens the terminal before it writes: its arrival (and the leaving
    // of the one before) must count before its request is answered.
    watchHost();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            const qint64 now = m_clock.nsecsElapsed();
            for (ssize_t i = 0; i < n; ++i) {
                // Paced, a byte is only stored with the time the receive wire says it has fully
                // arrived; service feeds it to the model once that time has come.
                if (m_paced) {
                    m_rxBytes += buffer[i];
                    m_rxDue += m_rxWire.claim(now);
                } else {
                    feed(buffer[i], now);
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN means everything available has been read.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // The terminal failed under us; stop listening rather than spin on it.
            if (m_notifier)
                m_notifier->setEnabled(false);
        }
        break;
    }
    // Feeds the paced bytes already due, writes due replies and re-arms the wake-up.
    service();
}

void PtyInstrument::watchHost()
{
#ifdef Q_OS_LINUX
    if (m_watch < 0)
        return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Events have variable length, a header followed by event.len bytes of name; copying the
        // header out avoids reading it misaligned.
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            at += ssize_t(sizeof event + event.len);
            if (event.mask & IN_OPEN) {
                ++m_hostOpens;
            } else if ((event.mask & IN_CLOSE) && m_hostOpens > 0 && --m_hostOpens == 0) {
                // The last host has gone: what waits for it is lost, as on a real line.
                ::tcflush(m_slave, TCIFLUSH);
                m_txBytes.clear();
                m_txDue.clear();
                m_txWire = {};
            }
        }
    }
#endif
}

int PtyInstrument::hostOpens()
{
    if (m_watch < 0)
        return -1;
    // Pending events are drained first so that the count is current.
    watchHost();
    return m_hostOpens;
}

bool PtyInstrument::hostPresent()
{
    // With no watch, no reply is ever dropped for an absent host.
    if (m_watch < 0)
        return true;
    // The host's open is queued before it can send anything, so a reply never
    // finds the host's arrival still unread.
    watchHost();
    return m_hostOpens > 0;
}

void PtyInstrument::setVanishAfter(int transactions)
{
    m_vanishAfter = transactions;
}

void PtyInstrument::feed(char byte, qint64 atNs)
{
    if (m_vanishing)
        return;
    // Only request lines completed by this byte, those past the earlier count, are reported.
    const qsizetype before = m_model.requests().size();
    const QByteArray reply = m_model.receive(QByteArrayView(&byte, 1));
    const QByteArrayList requests = m_model.requests();
    for (qsizetype i = before; i < requests.size(); ++i) {
        emit requestReceived(requests[i]);
        // Example: with vanishAfter 2, the request that raises transactions to 3 schedules the
        // vanish, and its reply is never queued.
        if (m_vanishAfter >= 0 && m_model.transactions() > m_vanishAfter) {
            // Not from inside the loop that reads the terminal this closes.
            m_vanishing = true;
            QTimer::singleShot(0, this, &PtyInstrument::vanish);
            return;
        }
    }
    if (!reply.isEmpty())
        queueReply(reply, atNs);
}

void PtyInstrument::queueReply(const QByteArray &bytes, qint64 originNs)
{
    // A reply starts no earlier than the last byte already queued, so that replies never overtake
    // each other.
    qint64 last = m_txDue.isEmpty() ? originNs : m_txDue.last();
    qint64 pieceStart = std::max(originNs + m_replyDelayNs, last);
    const qsizetype chunk = m_splitChunk > 0 ? m_splitChunk : bytes.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Each new piece starts a gap after the previous byte's due time: with chunk 4 and a 20 ms
        // gap, unpaced, bytes 0 to 3 are due at the origin and bytes 4 to 7 20 ms later.
        if (i > 0 && i % chunk == 0)
            pieceStart = last + m_splitGapNs;
        // Taking the max with last keeps due times non-decreasing, which writeDue and schedule
        // rely on when they look only at the front.
        const qint64 due = std::max(m_paced ? m_txWire.claim(pieceStart) : pieceStart, last);
        m_txBytes += bytes[i];
        m_txDue += due;
        last = due;
    }
}

void PtyInstrument::service()
{
    if (!isOpen())
        return;
    qint64 now = m_clock.nsecsElapsed();
    qsizetype arrived = 0;
    // Receive due times only grow, so the due bytes are a prefix.
    while (arrived < m_rxDue.size() && m_rxDue[arrived] <= now)
        ++arrived;
    if (arrived > 0) {
        const QByteArray bytes = m_rxBytes.first(arrived);
        const QList<qint64> due = m_rxDue.first(arrived);
        m_rxBytes.remove(0, arrived);
        m_rxDue.remove(0, arrived);
        // Each byte is fed with its own arrival time, so a reply is timed from when the CR of its
        // request arrived on the wire.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            feed(bytes[i], due[i]);
        // The clock is read again because feeding can take time and may queue replies that are
        // already due.
        now = m_clock.nsecsElapsed();
    }
    writeDue(now);
    schedule(now);
}

void PtyInstrument::writeDue(qint64 nowNs)
{
    // After the terminal was full, nothing is tried again before the retry time.
    if (m_writeRetryNs > nowNs)
        return;
    m_writeRetryNs = -1;
    // Asked first: a host that has gone takes what waits for it along.
    const bool present = hostPresent();
    qsizetype due = 0;
    while (due < m_txDue.size() && m_txDue[due] <= nowNs)
        ++due;
    // For a host that has gone, due bytes are discarded rather than left in the pty for the next
    // host.
    if (due > 0 && !present) {
        m_txBytes.remove(0, due);
        m_txDue.remove(0, due);
        return;
    }
    while (due > 0) {
        const ssize_t n = ::write(m_master, m_txBytes.constData(), size_t(due));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            m_writeRetryNs = nowNs + RetryNs;
            return;
        }
        if (n <= 0) {
            // Nothing can be written any more: what waits is lost, as on a cut line.
            m_txBytes.clear();
            m_txDue.clear();
            return;
        }
        // After a partial write only the bytes written are removed, and the loop writes the rest.
        m_txBytes.remove(0, n);
        m_txDue.remove(0, n);
        due -= n;
    }
}

void PtyInstrument::schedule(qint64 nowNs)
{
    qint64 next = -1;
    if (!m_rxDue.isEmpty())
        next = m_rxDue.first();
    if (!m_txDue.isEmpty()) {
        // A transmit wake waits for the later of the first due time and the retry time; a retry
        // time of -1 leaves the due time as it is.
        const qint64 tx = std::max(m_txDue.first(), m_writeRetryNs);
        next = next < 0 ? tx : std::min(next, tx);
    }
    wakeAfter(next < 0 ? -1 : std::max<qint64>(next - nowNs, 0));
}

void PtyInstrument::wakeAfter(qint64 waitNs)
{
#ifdef Q_OS_LINUX
    if (m_wakeFd >= 0) {
        itimerspec spec{}; // all zero disarms
        if (waitNs >= 0) {
            // A zero it_value would disarm the timerfd, so a wait that is already due becomes 1
            // ns.
            const qint64 ns = std::max<qint64>(waitNs, 1);
            spec.it_value.tv_sec = time_t(ns / 1'000'000'000);
            spec.it_value.tv_nsec = long(ns % 1'000'000'000);
        }
        ::timerfd_settime(m_wakeFd, 0, &spec, nullptr);
        return;
    }
#endif
    // Milliseconds are rounded up so that the timer never wakes early: 1,041,666 ns becomes 2 ms.
    if (waitNs < 0)
        m_timer.stop();
    else
        m_timer.start(int((waitNs + 999'999) / 1'000'000));
}

#endif
