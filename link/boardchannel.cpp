#include "link/boardchannel.h"

#include <QThread>
#include <QTimer>
#include <chrono>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <utility>

#include "link/connection.h"
#include "link/mailbox.h"

namespace nubric {

namespace {

// Read at once at most this much, then let the thread do what else waits: a
// flood is read in turns, not in one go.
constexpr std::size_t kReadBatch = 64 * 1024;

}  // namespace

// The port in use, as the owner's thread may cut it short.
struct PortSlot {
    std::mutex mutex;
    SerialPort* port = nullptr;
    // The channel goes: every port made from now on is cut short at once.
    bool givenUp = false;
};

// Lives on the channel's thread and does all that touches the port there.
class ChannelWorker final : public QObject {
public:
    ChannelWorker(BoardChannel& owner, Mailbox& ownerInbox, PortMaker makePort, Clock& clock, PortSlot& slot)
        : m_owner(owner), m_ownerInbox(ownerInbox), m_makePort(std::move(makePort)), m_clock(clock), m_slot(slot),
          m_inbox(new Mailbox(this)), m_pause(new QTimer(this))
    {
        m_pause->setSingleShot(true);
        m_pause->setTimerType(Qt::PreciseTimer);
        m_pause->setInterval(static_cast<int>(kOpenDelayMilliseconds));
        connect(m_pause, &QTimer::timeout, this, &ChannelWorker::openNow);
    }

    ~ChannelWorker() override { dropPort(); }

    // Where the owner's calls come in.
    Mailbox& inbox() { return *m_inbox; }

    void open(std::uint64_t opening, const SerialSettings& line)
    {
        dropPort();
        m_opening = opening;
        m_line = line;
        m_waitingWrites.clear();
        // The board's pause, kept without holding the thread: a close meanwhile ends it.
        m_pause->start();
    }

    void write(std::uint64_t opening, const std::string& bytes)
    {
        if (opening != m_opening)
            return;
        if (m_pause->isActive()) {
            m_waitingWrites.push_back(bytes);
            return;
        }
        if (!m_port)
            return;
        m_port->sendText(bytes);
        checkLost();
    }

    void close(std::uint64_t opening)
    {
        m_pause->stop();
        m_waitingWrites.clear();
        dropPort();
        m_opening = opening;
        tell([opening](BoardChannel& owner) { owner.heardClosed(opening); });
    }

private:
    template <class Told>
    void tell(Told told)
    {
        m_ownerInbox.post([&owner = m_owner, told = std::move(told)] { told(owner); });
    }

    void openNow()
    {
        const std::uint64_t opening = m_opening;
        std::unique_ptr<SerialPort> port = m_makePort(m_line.device);
        {
            const std::lock_guard lock(m_slot.mutex);
            m_slot.port = port.get();
            if (m_slot.givenUp)
                port->interrupt();
        }
        m_port = std::move(port);
        m_port->initTiming();
        if (const PortResult<void> opened = m_port->open(m_line); !opened) {
            dropPort();
            tell([opening, error = opened.error()](BoardChannel& owner) { owner.heardOpenFailed(opening, error); });
            return;
        }
        m_port->setDtr(true);
        m_port->setRts(true);
        // A device that hangs up as soon as it is opened (a board half
        // plugged in, a pseudo-terminal nobody holds) is no open port.
        m_port->bytesWaiting();
        if (std::optional<PortError> lost = m_port->takeLost()) {
            dropPort();
            tell([opening, error = std::move(*lost)](BoardChannel& owner) { owner.heardOpenFailed(opening, error); });
            return;
        }
        m_port->setArrivalListener([this] { readSoon(); });
        tell([opening](BoardChannel& owner) { owner.heardOpened(opening); });
        for (std::deque<std::string> waiting = std::exchange(m_waitingWrites, {}); !waiting.empty() && m_port;
             waiting.pop_front()) {
            m_port->sendText(waiting.front());
            checkLost();
        }
        readSoon();
    }

    // Told by the port, maybe in the middle of a call on it: the read comes after.
    void readSoon()
    {
        if (std::exchange(m_readDue, true))
            return;
        m_inbox->post([this] { readArrived(); });
    }

    void readArrived()
    {
        m_readDue = false;
        if (!m_port)
            return;
        const std::size_t waiting = m_port->bytesWaiting();
        std::string bytes;
        bytes.reserve(std::min(waiting, kReadBatch));
        for (std::size_t i = 0; i < waiting && i < kReadBatch; ++i)
            bytes.push_back(static_cast<char>(m_port->readByte()));
        const double seconds = m_clock.seconds();
        if (!bytes.empty()) {
            const std::uint64_t opening = m_opening;
            tell([opening, bytes = std::move(bytes), seconds](BoardChannel& owner) {
                owner.heardReceived(opening, bytes, seconds);
            });
        }
        if (!checkLost() && waiting > kReadBatch)
            readSoon();
    }

    // Whether the port was lost; it goes, and the owner hears why.
    bool checkLost()
    {
        if (!m_port)
            return true;
        std::optional<PortError> lost = m_port->takeLost();
        if (!lost)
            return false;
        dropPort();
        const std::uint64_t opening = m_opening;
        tell([opening, error = std::move(*lost)](BoardChannel& owner) { owner.heardLost(opening, error); });
        return true;
    }

    void dropPort()
    {
        if (!m_port)
            return;
        m_port->setArrivalListener({});
        m_port->close();
        {
            const std::lock_guard lock(m_slot.mutex);
            m_slot.port = nullptr;
        }
        m_port.reset();
    }

    BoardChannel& m_owner;
    Mailbox& m_ownerInbox;
    PortMaker m_makePort;
    Clock& m_clock;
    PortSlot& m_slot;
    Mailbox* m_inbox;  // a child, on the channel's thread with it
    QTimer* m_pause;   // the same
    std::unique_ptr<SerialPort> m_port;
    SerialSettings m_line;
    std::deque<std::string> m_waitingWrites;
    std::uint64_t m_opening = 0;
    bool m_readDue = false;
};

// The channel's thread: its worker lives there and is destroyed there, so
// that the port and its notifiers never leave it. Starting it waits only for
// the thread to be running, never for a device: the wake-up a post sends
// belongs to the thread's event loop, which must exist, in a way that
// ThreadSanitizer sees, before the first post. What is asked of the worker
// then waits in its queue until it runs.
class ChannelThread final : public QThread {
    static constexpr std::chrono::seconds kStartDeadline{5};

public:
    ChannelThread(BoardChannel& owner, Mailbox& ownerInbox, PortMaker makePort, Clock& clock)
        : m_worker(new ChannelWorker(owner, ownerInbox, std::move(makePort), clock, m_slot))
    {
        setObjectName(QStringLiteral("BoardChannel"));
        m_worker->moveToThread(this);
        std::future<void> running = m_running.get_future();
        start();
        // A thread the system cannot start leaves nothing to wait for; what
        // is posted then waits in the queue as before.
        running.wait_for(kStartDeadline);
    }

    ~ChannelThread() override
    {
        {
            const std::lock_guard lock(m_slot.mutex);
            m_slot.givenUp = true;
            if (m_slot.port != nullptr)
                m_slot.port->interrupt();
        }
        quit();
        wait();
    }

    ChannelWorker& worker() { return *m_worker; }

    void interruptPort()
    {
        const std::lock_guard lock(m_slot.mutex);
        if (m_slot.port != nullptr)
            m_slot.port->interrupt();
    }

protected:
    void run() override
    {
        // The thread's event dispatcher exists before run() is called.
        m_running.set_value();
        exec();
        delete m_worker;
    }

private:
    std::promise<void> m_running;
    PortSlot m_slot;
    ChannelWorker* m_worker;  // deleted on its thread as it ends
};

BoardChannel::BoardChannel(PortMaker makePort, Clock& clock, QObject* parent)
    : QObject(parent), m_makePort(std::move(makePort)), m_clock(clock), m_inbox(new Mailbox(this))
{
}

BoardChannel::~BoardChannel()
{
    m_thread.reset();
}

void BoardChannel::startThread()
{
    if (m_thread)
        return;
    m_thread = std::make_unique<ChannelThread>(*this, *m_inbox, m_makePort, m_clock);
}

void BoardChannel::interruptPort()
{
    if (m_thread)
        m_thread->interruptPort();
}

void BoardChannel::open(const SerialSettings& line)
{
    startThread();
    interruptPort();
    const std::uint64_t opening = ++m_opening;
    m_state = State::Opening;
    m_line = line;
    ChannelWorker* worker = &m_thread->worker();
    worker->inbox().post([worker, opening, line] { worker->open(opening, line); });
}

void BoardChannel::write(std::string bytes)
{
    if (m_state == State::Closed || !m_thread)
        return;
    ChannelWorker* worker = &m_thread->worker();
    worker->inbox().post([worker, opening = m_opening, bytes = std::move(bytes)] { worker->write(opening, bytes); });
}

void BoardChannel::close()
{
    const std::uint64_t opening = ++m_opening;
    m_state = State::Closed;
    if (!m_thread) {
        // Nothing was ever opened: the device is free, said as the thread would say it.
        m_inbox->post([this, opening] { heardClosed(opening); });
        return;
    }
    interruptPort();
    ChannelWorker* worker = &m_thread->worker();
    worker->inbox().post([worker, opening] { worker->close(opening); });
}

void BoardChannel::heardOpened(std::uint64_t opening)
{
    if (opening != m_opening)
        return;
    m_state = State::Open;
    emit opened();
}

void BoardChannel::heardOpenFailed(std::uint64_t opening, const PortError& error)
{
    if (opening != m_opening)
        return;
    m_state = State::Closed;
    emit openFailed(error);
}

void BoardChannel::heardReceived(std::uint64_t opening, const std::string& bytes, double seconds)
{
    if (opening == m_opening && m_state == State::Open)
        emit received(bytes, seconds);
}

void BoardChannel::heardLost(std::uint64_t opening, const PortError& error)
{
    if (opening != m_opening)
        return;
    m_state = State::Closed;
    emit lost(error);
}

void BoardChannel::heardClosed(std::uint64_t opening)
{
    if (opening == m_opening)
        emit closed();
}

}  // namespace nubric
