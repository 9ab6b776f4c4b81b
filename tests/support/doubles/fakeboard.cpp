/*
 * Hands out ports through maker() that all share one State by shared_ptr, so the board's controls
 * and every port use the same mutex, record and settings. At most one port is the open one; print
 * and vanish reach only it, and a later open makes the opening port the open one, after which the
 * earlier port's sends fail and it reads nothing. Waiting sends and delays sleep on the shared
 * condition variable, which stall, interrupt and dropping a port wake. Arrivals and losses reach a
 * port's listener through the port's Mailbox rather than from the caller's thread.
 */
#include "doubles/fakeboard.h"

#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

#include "link/mailbox.h"
#include "port/serialport.h"

namespace nubric {

namespace {

// to_chars without a format gives the shortest text that reads back the same, e.g. 2.0 gives "2"
// and 0.5 gives "0.5"; 32 characters hold any double.
std::string shortest(double value)
{
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

// Declared here so State can point at the open port.
class FakeBoardPort;

}  // namespace

struct FakeBoard::State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    struct Call {
        std::string text;
        std::thread::id thread;
    };
    std::vector<Call> calls;
    std::string sent;
    std::optional<PortError> failure;
    std::function<void()> openHook;
    // Cleared by dropLocked and by the port's destructor, so it never points at a destroyed port.
    FakeBoardPort* open = nullptr;
    bool stalled = false;
    bool hangUp = false;
    bool instant = false;
    // Count of sends waiting on a stall right now; blocked() reports whether it is above zero.
    int blocked = 0;

    // Takes the lock itself, and std::mutex is not recursive, so callers record before locking, as
    // open and sendText do.
    void record(std::string call)
    {
        const std::lock_guard lock(mutex);
        calls.push_back({std::move(call), std::this_thread::get_id()});
    }
};

namespace {

class FakeBoardPort final : public SerialPort {
public:
    explicit FakeBoardPort(std::shared_ptr<FakeBoard::State> state) : m_state(std::move(state)) {}

    ~FakeBoardPort() override
    {
        const std::lock_guard lock(m_state->mutex);
        // Only when this port is the open one, so destroying an earlier port leaves a later open
        // port in place.
        if (m_state->open == this)
            m_state->open = nullptr;
    }

    void initTiming() override {}

    PortResult<void> open(const SerialSettings& settings) override
    {
        m_state->record("open " + settingsText(settings));
        // The hook is copied under the lock and run without it, so it may call board methods,
        // which lock the mutex.
        std::function<void()> hook;
        {
            const std::lock_guard lock(m_state->mutex);
            hook = m_state->openHook;
        }
        if (hook)
            hook();
        const std::lock_guard lock(m_state->mutex);
        // Dropping first means any open, even a failing one, leaves this port closed with no
        // leftover bytes or loss.
        dropLocked();
        m_lost.reset();
        // After interrupt() every open fails.
        if (m_interrupted)
            return PortError{PortErrorKind::System, "given up"};
        if (!isValidLine(settings))
            return PortError{PortErrorKind::System, "not a serial line setting: " + settingsText(settings)};
        if (m_state->failure)
            return *m_state->failure;
        m_device = settings.device;
        m_fromBoard.clear();
        // A hang-up open reports success but never becomes the open port, and takeLost() then
        // reports Disconnected.
        if (m_state->hangUp)
            m_lost = PortError{PortErrorKind::Disconnected, m_device};
        else
            m_state->open = this;
        return {};
    }

    void close() override
    {
        m_state->record("close");
        const std::lock_guard lock(m_state->mutex);
        dropLocked();
    }

    void setDtr(bool on) override { m_state->record(on ? "setDtr 1" : "setDtr 0"); }
    void setRts(bool on) override { m_state->record(on ? "setRts 1" : "setRts 0"); }

    bool sendText(std::string_view text) override
    {
        m_state->record("sendText " + std::string(text));
        std::unique_lock lock(m_state->mutex);
        if (m_state->open != this || m_interrupted)
            return false;
        if (m_state->stalled) {
            // Counted and announced before waiting, so a test polling blocked() sees the send
            // waiting.
            ++m_state->blocked;
            m_state->changed.notify_all();
            // The wait ends on interrupt, on the stall being lifted, or on this port no longer
            // being the open one (closed, vanished or superseded).
            const bool ended = m_state->changed.wait_for(lock, kStallTimeout, [&] {
                return m_interrupted || !m_state->stalled || m_state->open != this;
            });
            --m_state->blocked;
            if (m_interrupted || m_state->open != this)
                return false;
            // Still stalled at the timeout: the port closes itself and reports Stalled once
            // through takeLost().
            if (!ended) {
                dropLocked();
                m_lost = PortError{PortErrorKind::Stalled, m_device};
                return false;
            }
        }
        // Only accepted sends reach sent(); the record above holds every attempt.
        m_state->sent.append(text);
        return true;
    }

    void sendByte(std::uint8_t byte) override
    {
        const char c = static_cast<char>(byte);
        // Goes through sendText, so byte 13 is recorded as "sendText \r", never as "sendByte".
        sendText(std::string_view(&c, 1));
    }

    std::size_t bytesWaiting() override
    {
        const std::lock_guard lock(m_state->mutex);
        // A port that is not the open one sees nothing waiting, and readByte gives 0.
        return m_state->open == this ? m_fromBoard.size() : 0;
    }

    std::uint8_t readByte() override
    {
        const std::lock_guard lock(m_state->mutex);
        if (m_state->open != this || m_fromBoard.empty())
            return 0;
        const std::uint8_t byte = m_fromBoard.front();
        m_fromBoard.pop_front();
        return byte;
    }

    void delay(double milliseconds) override
    {
        m_state->record("delay " + shortest(milliseconds));
        std::unique_lock lock(m_state->mutex);
        // Waits on the condition variable instead of sleeping so interrupt() cuts the pause short;
        // with takeNoTime or a pause of zero or less it returns at once.
        if (milliseconds > 0 && !m_state->instant)
            m_state->changed.wait_for(lock, std::chrono::duration<double, std::milli>(milliseconds),
                                      [&] { return m_interrupted; });
    }

    std::optional<PortError> takeLost() override
    {
        const std::lock_guard lock(m_state->mutex);
        // Hands back the loss and clears it, so each loss is reported once.
        return std::exchange(m_lost, std::nullopt);
    }

    void setArrivalListener(ArrivalListener listener) override
    {
        const std::lock_guard lock(m_state->mutex);
        m_arrival = std::move(listener);
    }

    void interrupt() override
    {
        const std::lock_guard lock(m_state->mutex);
        // Wakes any waiting send or delay; the flag then stays set for the port's life.
        m_interrupted = true;
        m_state->changed.notify_all();
    }

    // With the board's lock held.
    void printLocked(std::string_view bytes)
    {
        for (const char c : bytes)
            m_fromBoard.push_back(static_cast<std::uint8_t>(c));
        // Posted rather than called, since the caller holds the mutex and the listener reads the
        // port.
        tellLocked();
    }

    void vanishLocked()
    {
        dropLocked();
        m_lost = PortError{PortErrorKind::Disconnected, m_device};
        tellLocked();
    }

private:
    // The port's owner hears of it on the port's own thread, as from a device.
    void tellLocked()
    {
        // The listener is copied under the lock and called without it, so it can call bytesWaiting
        // and readByte.
        m_inbox.post([this] {
            ArrivalListener arrival;
            {
                const std::lock_guard lock(m_state->mutex);
                arrival = m_arrival;
            }
            if (arrival)
                arrival();
        });
    }

    void dropLocked()
    {
        if (m_state->open == this)
            m_state->open = nullptr;
        m_fromBoard.clear();
        // Wakes a send waiting on a stall so it sees the port is no longer open and returns false.
        m_state->changed.notify_all();
    }

    std::shared_ptr<FakeBoard::State> m_state;
    // Lives on the thread that made the port, where its owner hears it.
    Mailbox m_inbox;
    std::deque<std::uint8_t> m_fromBoard;
    std::optional<PortError> m_lost;
    ArrivalListener m_arrival;
    std::string m_device;
    bool m_interrupted = false;
};

}  // namespace

FakeBoard::FakeBoard() : m_state(std::make_shared<State>()) {}

FakeBoard::~FakeBoard() = default;

PortMaker FakeBoard::maker()
{
    // The device name is ignored, so every device reaches this board.
    return [state = m_state](const std::string&) { return std::make_unique<FakeBoardPort>(state); };
}

void FakeBoard::print(std::string_view bytes)
{
    const std::lock_guard lock(m_state->mutex);
    // With no open port the bytes are dropped.
    if (m_state->open != nullptr)
        m_state->open->printLocked(bytes);
}

void FakeBoard::failOpens(std::optional<PortError> error)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->failure = std::move(error);
}

void FakeBoard::vanish()
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->open != nullptr)
        m_state->open->vanishLocked();
}

void FakeBoard::hangUpAtOpen(bool hangUp)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->hangUp = hangUp;
}

void FakeBoard::stall(bool stalled)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->stalled = stalled;
    m_state->changed.notify_all();
}

void FakeBoard::takeNoTime()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->instant = true;
}

void FakeBoard::onOpen(std::function<void()> hook)
{
    const std::lock_guard lock(m_state->mutex);
    m_state->openHook = std::move(hook);
}

bool FakeBoard::isOpen() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->open != nullptr;
}

std::string FakeBoard::sent() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->sent;
}

std::vector<std::string> FakeBoard::actions() const
{
    const std::lock_guard lock(m_state->mutex);
    std::vector<std::string> result;
    for (const State::Call& call : m_state->calls)
        result.push_back(call.text);
    return result;
}

std::vector<std::string> FakeBoard::opens() const
{
    std::vector<std::string> result;
    // actions() returns a copy, so moving its strings out is harmless.
    for (std::string& action : actions())
        if (action.starts_with("open "))
            result.push_back(std::move(action));
    return result;
}

std::size_t FakeBoard::callsOn(std::thread::id thread) const
{
    const std::lock_guard lock(m_state->mutex);
    std::size_t count = 0;
    for (const State::Call& call : m_state->calls)
        count += call.thread == thread ? 1 : 0;
    return count;
}

bool FakeBoard::blocked() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->blocked > 0;
}

// The settings (failure, stall, hang-up, hook) stay as they are.
void FakeBoard::clearRecord()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->calls.clear();
    m_state->sent.clear();
}

}  // namespace nubric
