#include "link/programsend.h"

#include <QDeadlineTimer>
#include <QThread>

namespace nubric {

ProgramSend::ProgramSend(DownloadPlan plan, PortResult<SerialSettings> line, SendEvents events,
                         std::function<void()> ended, PortMaker makePort)
    : m_plan(std::move(plan)), m_line(std::move(line)), m_events(std::move(events)), m_ended(std::move(ended)),
      m_makePort(std::move(makePort))
{
    m_worker.reset(QThread::create([this] { run(); }));
}

ProgramSend::~ProgramSend()
{
    join();
}

void ProgramSend::join()
{
    m_worker->wait();
    // The thread's end, as ThreadSanitizer sees it too: QThread's own wait is out of its sight.
    while (m_worker->isFinished() && !m_exited.load()) {
    }
}

void ProgramSend::start()
{
    m_worker->start();
}

void ProgramSend::stop()
{
    const std::lock_guard lock(m_portGuard);
    m_stopping.store(true);
    if (m_port != nullptr)
        m_port->interrupt();
}

ProgramSend::Progress ProgramSend::progress() const
{
    // The phase first: an end read here comes with its final count.
    const Phase phase = m_phase.load();
    return {phase, m_sent.load()};
}

bool ProgramSend::finished() const
{
    const Phase phase = m_phase.load();
    return phase == Phase::Done || phase == Phase::Failed || phase == Phase::Stopped;
}

bool ProgramSend::wait(std::chrono::milliseconds timeout)
{
    if (!m_worker->wait(QDeadlineTimer(timeout)))
        return false;
    join();
    return true;
}

const std::optional<PortError>& ProgramSend::failure()
{
    join();
    return m_failure;
}

void ProgramSend::run()
{
    std::unique_ptr<SerialPort> port = m_makePort(m_line ? m_line.value().device : std::string());
    {
        const std::lock_guard lock(m_portGuard);
        m_port = port.get();
        if (m_stopping.load())
            port->interrupt();
    }
    port->initTiming();  // per thread: every sender keeps its pauses tight
    SendEvents events;
    events.opened = [this] {
        m_phase.store(Phase::Sending);
        if (m_events.opened)
            m_events.opened();
    };
    events.progress = [this](std::size_t sent, std::size_t total) {
        m_sent.store(sent);
        if (m_events.progress)
            m_events.progress(sent, total);
    };
    events.stopRequested = [this] {
        return m_stopping.load() || (m_events.stopRequested && m_events.stopRequested());
    };
    const PortResult<void> sent = sendProgram(*port, m_line, m_plan, events);
    // Closed before the end is told: a send said to be over holds no lock any more.
    port->close();
    {
        const std::lock_guard lock(m_portGuard);
        m_port = nullptr;
    }
    port.reset();
    if (!sent) {
        m_failure = sent.error();
        m_phase.store(Phase::Failed);
    } else {
        const bool whole = !m_plan.sends || m_sent.load() == m_plan.codeWords.size();
        m_phase.store(whole ? Phase::Done : Phase::Stopped);
    }
    if (m_ended)
        m_ended();
    m_exited.store(true);
}

}  // namespace nubric
