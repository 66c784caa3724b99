#pragma once

#include <QByteArray>
#include <QString>

#include <QFile>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// The floor of the serial benchmarks: the plainest client of the instrument
// there is, a blocking POSIX loop that writes a request line and reads until
// the reply's carriage return, with no event loop, no timer and no resends.
// Run over the same pty to the same paced emulator as Quenor's link, it
// shows what the machine itself costs (the scheduling of the two processes
// and the pty), so that Quenor's time can be told apart from it.
class BlockingClient
{
public:
    BlockingClient() = default;
    BlockingClient(const BlockingClient &) = delete;
    BlockingClient &operator=(const BlockingClient &) = delete;
    ~BlockingClient() { close(); }

    // Opens the port raw, 9600 baud, 8 data bits, no parity, 1 stop bit.
    bool open(const QString &path)
    {
        close();
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        termios settings{};
        if (::tcgetattr(m_fd, &settings) != 0)
            return false;
        ::cfmakeraw(&settings);
        ::cfsetispeed(&settings, B9600);
        ::cfsetospeed(&settings, B9600);
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
        return ::tcsetattr(m_fd, TCSANOW, &settings) == 0;
    }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Sends "!1" + command + CR and returns the reply line from its "?" up to
    // its CR; empty when the port fails.
    QByteArray transact(const QByteArray &command)
    {
        const QByteArray line = "!1" + command + '\r';
        for (qsizetype sent = 0; sent < line.size();) {
            const ssize_t n = ::write(m_fd, line.constData() + sent, size_t(line.size() - sent));
            if (n <= 0)
                return {};
            sent += n;
        }
        QByteArray reply;
        char buffer[64];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return {};
            reply.append(buffer, n);
            const qsizetype start = reply.indexOf('?');
            const qsizetype end = start < 0 ? -1 : reply.indexOf('\r', start);
            if (end >= 0)
                return reply.mid(start, end - start);
        }
    }

private:
    int m_fd = -1;
};
