#include "port/qtserialport.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include <QSerialPort>
#include <QString>

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "port/devicepath.h"
#include "port/portaccess.h"
#include "port/precisesleep.h"
#include "port/serialsettings.h"

namespace nubric {

namespace {

using Clock = std::chrono::steady_clock;

// Bits on the line per character at 8N2 with its start bit, rounded up for
// the other settings: the pace at which a driver's queue empties.
constexpr int kBitsPerCharacter = 11;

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

QtSerialPort::QtSerialPort() : m_port(std::make_unique<QSerialPort>()), m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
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
                         if (failedIo && deviceGone()) {
                             loseDevice();
                             // The owner learns of it as it learns of bytes.
                             if (m_arrival)
                                 m_arrival();
                         }
                     });
    QObject::connect(m_port.get(), &QSerialPort::readyRead, m_port.get(), [this] {
        if (!m_reading && m_arrival)
            m_arrival();
    });
}

QtSerialPort::~QtSerialPort()
{
    m_port->disconnect();
    if (m_port->isOpen()) {
        if (m_interrupted.load())
            dropUnsent();
        closePort();
    }
    if (m_wake >= 0)
        ::close(m_wake);
}

void QtSerialPort::initTiming()
{
    tightenTimerSlack();
}

PortResult<void> QtSerialPort::open(const SerialSettings& settings)
{
    close();
    m_lost.reset();

    if (m_interrupted.load())
        return PortError{PortErrorKind::System, "not opened: " + settings.device + " was given up"};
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
    m_baudRate = settings.baudRate > 0 ? settings.baudRate : 9600;
    return {};
}

void QtSerialPort::close()
{
    if (!m_port->isOpen())
        return;
    if (m_interrupted.load())
        dropUnsent();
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

bool QtSerialPort::sendText(std::string_view text)
{
    if (!m_port->isOpen() || m_interrupted.load())
        return false;
    return text.empty() || handOver(text);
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
        const bool reading = std::exchange(m_reading, true);
        const bool arrived = m_port->waitForReadyRead(0);
        m_reading = reading;
        if (!arrived) {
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
    if (!m_interrupted.load())
        preciseSleep(milliseconds, m_wake);
}

std::optional<PortError> QtSerialPort::takeLost()
{
    std::optional<PortError> lost = std::move(m_lost);
    m_lost.reset();
    return lost;
}

void QtSerialPort::setArrivalListener(ArrivalListener listener)
{
    m_arrival = std::move(listener);
}

void QtSerialPort::interrupt()
{
    m_interrupted.store(true);
    // Wakes a wait for the device or a pause under way.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t told = ::write(m_wake, &one, sizeof one);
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

void QtSerialPort::stall()
{
    m_lost = PortError{PortErrorKind::Stalled, m_device};
    // What the device would not take goes: a serial port's close otherwise
    // waits for it to drain as well.
    tcflush(static_cast<int>(m_port->handle()), TCOFLUSH);
    closePort();
}

void QtSerialPort::dropUnsent()
{
    // Only when the driver still holds some: a pseudo-terminal's flush also
    // takes what its far end has not read yet, bytes the device did take.
    int queued = 0;
    if (ioctl(static_cast<int>(m_port->handle()), TIOCOUTQ, &queued) == 0 && queued == 0)
        return;
    m_port->clear(QSerialPort::Output);
    m_port->clearError();
}

bool QtSerialPort::handOver(std::string_view text)
{
    // Straight to the device, past Qt's buffer: waiting for room never reads
    // (nothing received is handled inside a send), and an interrupt wakes the
    // wait at once. The deadline counts from the last byte the device took,
    // not from the start: a slow device that keeps taking is no stalled one.
    const int handle = static_cast<int>(m_port->handle());
    auto lastTaken = Clock::now();
    while (!text.empty()) {
        if (m_interrupted.load()) {
            dropUnsent();
            return false;
        }
        const ssize_t written = ::write(handle, text.data(), text.size());
        if (written > 0) {
            text.remove_prefix(static_cast<std::size_t>(written));
            lastTaken = Clock::now();
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN) {
            if (deviceGone())
                loseDevice();
            else
                stall();
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(lastTaken + kStallTimeout - Clock::now());
        if (left.count() <= 0) {
            stall();
            return false;
        }
        // Room for more, or the interrupt.
        std::array<pollfd, 2> watch{pollfd{handle, POLLOUT, 0}, pollfd{m_wake, POLLIN, 0}};
        if (::poll(watch.data(), watch.size(), static_cast<int>(left.count())) > 0
            && (watch[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && deviceGone()) {
            loseDevice();
            return false;
        }
    }
    switch (drainDriver()) {
    case Handed::Stalled:
        stall();
        return false;
    case Handed::Interrupted:
        dropUnsent();
        return false;
    case Handed::All:
        break;
    }
    // Handed over is not yet sent: waiting until the line is idle makes the
    // pauses between code words pauses on the line. The driver's queue is
    // empty by now, so this waits only for what the hardware still holds.
    if (tcdrain(handle) != 0 && deviceGone()) {
        loseDevice();
        return false;
    }
    return true;
}

QtSerialPort::Handed QtSerialPort::drainDriver()
{
    // tcdrain has no deadline: the driver's queue is watched here instead,
    // at the pace of the line, so that a device that takes nothing ends the
    // wait rather than holding the caller for good.
    const int handle = static_cast<int>(m_port->handle());
    const auto characterTime = std::chrono::microseconds(1'000'000 * kBitsPerCharacter / m_baudRate + 1);
    auto lastTaken = Clock::now();
    int queued = 0;
    if (ioctl(handle, TIOCOUTQ, &queued) != 0)
        return Handed::All;  // a device without the count: tcdrain alone it is
    while (queued > 0) {
        if (Clock::now() - lastTaken >= kStallTimeout)
            return Handed::Stalled;
        timespec timeout{0, static_cast<long>(std::chrono::nanoseconds(characterTime).count())};
        pollfd wake{m_wake, POLLIN, 0};
        ::ppoll(&wake, 1, &timeout, nullptr);
        if (m_interrupted.load())
            return Handed::Interrupted;
        int now = 0;
        if (ioctl(handle, TIOCOUTQ, &now) != 0)
            return Handed::All;
        if (now < queued)
            lastTaken = Clock::now();
        queued = now;
    }
    return Handed::All;
}

}  // namespace nubric
