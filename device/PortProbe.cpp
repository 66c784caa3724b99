/*
 * Runs one identify transaction on a port object of the probe's own. start() opens the port and
 * writes the request; the timer's ticks then resend it and end the wait, while replies and port
 * errors arrive through their signals. Every path ends in finish(), which closes the port and
 * judges the reply.
 */
#include "PortProbe.h"

#include "SerialLink.h"
#include "device/core/DeviceIdentity.h"

PortProbe::PortProbe(int port, int timerPeriodMs, QObject *parent)
    : QObject(parent)
    , m_port(this)
    , m_timer(this)
    , m_portNumber(port)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(timerPeriodMs);
    connect(&m_port, &QSerialPort::readyRead, this, &PortProbe::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, &PortProbe::onError);
    connect(&m_timer, &QTimer::timeout, this, &PortProbe::onTimeOut);
}

PortProbe::~PortProbe()
{
    m_timer.stop();
    m_port.close();
}

bool PortProbe::start()
{
    const QString name = SerialLink::portName(m_portNumber);
    // When this number has no name (no setting and no default device), the probe finishes at once,
    // unidentified, and start() reports failure.
    if (name.isEmpty()) {
        finish();
        return false;
    }
    m_port.setPortName(name);
    ApplyLineSettings(m_port);
    if (!OpenReadWrite(m_port)) {
        finish();
        return false;
    }
    m_timer.start();
    m_port.write(m_transaction.start(IdentifyCommand));
    return true;
}

void PortProbe::abandon()
{
    m_transaction.abandon();
    finish();
}

void PortProbe::onReadyRead()
{
    if (m_transaction.received(m_port.readAll()))
        finish();
}

void PortProbe::onTimeOut()
{
    const QByteArray line = m_transaction.tick();
    if (!line.isEmpty() && m_port.isOpen())
        m_port.write(line);
    if (!m_transaction.isWaiting())
        finish();
}

void PortProbe::onError(QSerialPort::SerialPortError error)
{
    // A device that vanished reports these until its port is closed.
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError) {
        m_transaction.abandon();
        finish();
    }
}

void PortProbe::finish()
{
    // Errors, the timer and abandon() can each reach here, even after the port has closed; the
    // flag keeps finished() to a single emission.
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    m_port.close();
    // An unanswered transaction's timeout result is judged here just as a reply would be.
    m_identified = IsInstrumentReply(m_transaction.replyText());
    emit finished();
}
