#include "link/qtserialport.h"

#include <chrono>

#include <QSerialPort>
#include <QString>

#include <poll.h>
#include <termios.h>

#include "link/devicepath.h"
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

void QtSerialPort::initTiming()
{
    tightenTimerSlack();
}

PortResult<void> QtSerialPort::open(const SerialSettings& settings)
{
    close();
    m_lost.reset();

    if (!isValidLine(settings))
        return PortError{PortErrorKind::System, "not a serial line setting: " + settingsText(settings)};
    if (std::optional<PortError> problem = portAccessProblem(settings.device))
        return std::move(*problem);

    // The library locks the device by the name it is given: one name for
    // all links to a device, or a second program would write to it as well.
    const std::string device = resolvedDevice(settings.device);
    m_port->setPortName(QString::fromLocal8Bit(device.data(), static_cast<qsizetype>(device.size())));
    m_port->setBaudRate(settings.baudRate);
    m_port->setParity(qtParity(settings.parity));
    m_port->setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    m_port->setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        PortError error{PortErrorKind::System, {}};
        switch (m_port->error()) {
        case QSerialPort::PermissionError:
            // Access was checked above: what is left is a lock held elsewhere.
            error = {PortErrorKind::Busy, settings.device};
            break;
        case QSerialPort::DeviceNotFoundError:
            error = {PortErrorKind::NoSuchPort, settings.device};
            break;
        default:
            error.detail = "cannot open " + settings.device + ": " + m_port->errorString().toStdString();
            break;
        }
        m_port->clearError();
        return error;
    }
    m_device = settings.device;
    return {};
}

void QtSerialPort::close()
{
    if (m_port->isOpen())
        closePort();
}

void QtSerialPort::setDtr(bool on)
{
    if (!m_port->isOpen())
        return;
    // A pseudo-terminal has no modem lines; that costs nothing.
    if (!m_port->setDataTerminalReady(on) && m_port->isOpen())
        m_port->clearError();
}

void QtSerialPort::setRts(bool on)
{
    if (!m_port->isOpen())
        return;
    if (!m_port->setRequestToSend(on) && m_port->isOpen())
        m_port->clearError();
}

void QtSerialPort::sendText(std::string_view text)
{
    if (!m_port->isOpen() || text.empty())
        return;
    m_port->write(text.data(), static_cast<qint64>(text.size()));
    handOver();
}

void QtSerialPort::sendByte(std::uint8_t byte)
{
    const char c = static_cast<char>(byte);
    sendText(std::string_view(&c, 1));
}

std::size_t QtSerialPort::bytesWaiting()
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
    return static_cast<std::size_t>(m_port->bytesAvailable());
}

std::uint8_t QtSerialPort::readByte()
{
    if (bytesWaiting() == 0)
        return 0;
    char c = 0;
    if (!m_port->getChar(&c))
        return 0;
    return static_cast<std::uint8_t>(c);
}

void QtSerialPort::delay(double milliseconds)
{
    preciseSleep(milliseconds);
}

std::optional<PortError> QtSerialPort::takeLost()
{
    std::optional<PortError> lost = std::move(m_lost);
    m_lost.reset();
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
    m_lost = PortError{PortErrorKind::Disconnected, m_device};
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
