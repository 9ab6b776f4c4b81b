#include "link/qtserialport.h"

#include <chrono>
#include <climits>

#include <QSerialPort>
#include <QString>

#include <poll.h>
#include <termios.h>

#include "common/textlines.h"
#include "link/portaccess.h"
#include "link/precisesleep.h"
#include "link/serialsettings.h"

namespace nubric {

namespace {

// Ample for the few bytes one send carries at 9600 baud; a device that takes
// nothing for this long must not hold the window for ever.
constexpr std::chrono::milliseconds kHandOverTimeout{2000};

QSerialPort::Parity qtParity(Parity parity)
{
    switch (parity) {
    case Parity::Even:
        return QSerialPort::EvenParity;
    case Parity::Odd:
        return QSerialPort::OddParity;
    case Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

}  // namespace

QtSerialPort::QtSerialPort() : m_port(std::make_unique<QSerialPort>())
{
    // A vanished device makes every read fail at once; with an event loop
    // running that is an endless stream of errors unless the port closes here.
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) {
                         if (m_closing || !m_port->isOpen())
                             return;
                         const bool failedIo = error == QSerialPort::ReadError
                             || error == QSerialPort::WriteError
                             || error == QSerialPort::ResourceError;
                         if (failedIo && deviceGone())
                             loseDevice();
                     });
}

QtSerialPort::~QtSerialPort()
{
    m_port->disconnect();
    if (m_port->isOpen())
        closePort();
}

void QtSerialPort::TIMEINIT()
{
    tightenTimerSlack();
}

int QtSerialPort::OPENCOM(std::string_view settings)
{
    CLOSECOM();
    m_lost = false;

    const std::optional<SerialSettings> wanted = parseSerialSettings(settings);
    if (!wanted) {
        const std::string_view name = trimBlanks(settings.substr(0, settings.rfind(':')));
        m_reason = devicePathOf(name) ? "not a serial port setting: " + std::string(settings)
                                      : "no port named " + std::string(name)
                + ": Nubric.ini gives a port number or a device path such as /dev/ttyUSB0";
        return 0;
    }
    if (std::optional<std::string> problem = portAccessProblem(wanted->device)) {
        m_reason = std::move(*problem);
        return 0;
    }

    m_port->setPortName(QString::fromLocal8Bit(wanted->device.data(),
                                               static_cast<qsizetype>(wanted->device.size())));
    m_port->setBaudRate(wanted->baudRate);
    m_port->setParity(qtParity(wanted->parity));
    m_port->setDataBits(static_cast<QSerialPort::DataBits>(wanted->dataBits));
    m_port->setStopBits(wanted->stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        switch (m_port->error()) {
        case QSerialPort::PermissionError:
            // Access was checked above: what is left is a lock held elsewhere.
            m_reason = heldReason(wanted->device);
            break;
        case QSerialPort::DeviceNotFoundError:
            m_reason = "no such port: " + wanted->device;
            break;
        default:
            m_reason = "cannot open " + wanted->device + ": " + m_port->errorString().toStdString();
            break;
        }
        m_port->clearError();
        return 0;
    }
    m_reason.clear();
    return 1;
}

void QtSerialPort::CLOSECOM()
{
    if (m_port->isOpen())
        closePort();
}

void QtSerialPort::DTR(int on)
{
    if (!m_port->isOpen())
        return;
    // A pseudo-terminal has no modem lines; that costs nothing.
    if (!m_port->setDataTerminalReady(on != 0) && m_port->isOpen())
        m_port->clearError();
}

void QtSerialPort::RTS(int on)
{
    if (!m_port->isOpen())
        return;
    if (!m_port->setRequestToSend(on != 0) && m_port->isOpen())
        m_port->clearError();
}

void QtSerialPort::SENDSTRING(std::string_view text)
{
    if (!m_port->isOpen() || text.empty())
        return;
    m_port->write(text.data(), static_cast<qint64>(text.size()));
    handOver();
}

void QtSerialPort::SENDBYTE(int byte)
{
    const char c = static_cast<char>(byte & 0xFF);
    SENDSTRING(std::string_view(&c, 1));
}

int QtSerialPort::INBUFFER()
{
    if (!m_port->isOpen())
        return 0;
    if (m_port->bytesAvailable() == 0) {
        if (deviceGone()) {
            loseDevice();
            return 0;
        }
        // Without a running event loop nothing else moves received bytes
        // into the port's buffer.
        if (!m_port->waitForReadyRead(0)) {
            if (!m_port->isOpen())
                return 0;
            m_port->clearError();
        }
    }
    const qint64 waiting = m_port->bytesAvailable();
    return waiting > INT_MAX ? INT_MAX : static_cast<int>(waiting);
}

int QtSerialPort::READBYTE()
{
    if (INBUFFER() == 0)
        return 0;
    char c = 0;
    if (!m_port->getChar(&c))
        return 0;
    return static_cast<unsigned char>(c);
}

void QtSerialPort::DELAY(double milliseconds)
{
    preciseSleep(milliseconds);
}

bool QtSerialPort::takeLost()
{
    const bool lost = m_lost;
    m_lost = false;
    return lost;
}

bool QtSerialPort::isOpen() const
{
    return m_port->isOpen();
}

void QtSerialPort::closePort()
{
    // Closing a vanished device fails again, and its error must not close twice.
    m_closing = true;
    m_port->close();
    m_port->clearError();
    m_closing = false;
}

void QtSerialPort::loseDevice()
{
    m_lost = true;
    m_reason = kReasonDisconnected;
    closePort();
}

bool QtSerialPort::deviceGone() const
{
    pollfd watch{static_cast<int>(m_port->handle()), POLLIN, 0};
    if (poll(&watch, 1, 0) < 0)
        return false;
    // A hung-up terminal (unplugged, or the far end of a pseudo-terminal
    // closed) reports a hang-up for good; a working one never does.
    return (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void QtSerialPort::handOver()
{
    const auto deadline = std::chrono::steady_clock::now() + kHandOverTimeout;
    while (m_port->isOpen() && m_port->bytesToWrite() > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        if (m_port->waitForBytesWritten(static_cast<int>(left.count())))
            continue;
        if (!m_port->isOpen())
            return;
        if (deviceGone()) {
            loseDevice();
            return;
        }
        m_port->clearError();
    }
    if (!m_port->isOpen())
        return;
    // Handed over is not yet sent: waiting until the line is idle makes the
    // pauses between code words pauses on the line.
    if (tcdrain(static_cast<int>(m_port->handle())) != 0 && deviceGone())
        loseDevice();
}

}  // namespace nubric
