#pragma once

#include "device/core/CommandTransaction.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

// Asks one port whether the instrument is behind it: opens the port with a
// port object of its own, sends the identify request with the resend and
// timeout rule of every transaction, and tells when it has its answer. Many
// probes run side by side in one event loop, so a search waits one reply
// period however many silent ports there are. The port is closed again as
// soon as the probe is finished.
class PortProbe : public QObject
{
    Q_OBJECT
public:
    PortProbe(int port, int timerPeriodMs, QObject *parent = nullptr);
    ~PortProbe() override;

    int port() const { return m_portNumber; }

    // Opens the port and sends the request; false when the port cannot be
    // opened, and the probe is then finished at once.
    bool start();
    // Ends a running probe as unanswered.
    void abandon();

    bool isFinished() const { return m_finished; }
    // Whether the reply was the instrument's identity.
    bool identified() const { return m_identified; }

signals:
    void finished();

private:
    void onReadyRead();
    void onTimeOut();
    void onError(QSerialPort::SerialPortError error);
    void finish();

    QSerialPort m_port;
    QTimer m_timer;
    CommandTransaction m_transaction;
    int m_portNumber;
    bool m_finished = false;
    bool m_identified = false;
};
