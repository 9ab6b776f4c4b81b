/*
 * Drives the board model from Qt timers: m_ticks calls tick, which runs the model in chunks of
 * kChunkSteps until a halt or kSliceSeconds of wall time, with a board-time limit taken from the
 * anchor when the speed is paced; follow then forwards sent bytes and ends running on a halt that
 * stops it. Every change calls touched, which marks the runner dirty and starts the single-shot
 * m_frame so announce emits changed no sooner than m_frameSeconds after the last one, while
 * runningChanged goes out at once through setRunning.
 */
#include "session/modelrunner.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace nubric {

namespace {

bool runs(BoardStatus status)
{
    return status == BoardStatus::Running || status == BoardStatus::Waiting;
}

}  // namespace

ModelRunner::ModelRunner(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_ticks.setTimerType(Qt::PreciseTimer);
    connect(&m_ticks, &QTimer::timeout, this, &ModelRunner::tick);
    // Precise, so that no announcement comes early: at most one a frame.
    m_frame.setTimerType(Qt::PreciseTimer);
    m_frame.setSingleShot(true);
    connect(&m_frame, &QTimer::timeout, this, &ModelRunner::announce);
    // Set one frame back so that the first touched finds since equal to m_frameSeconds and starts
    // the frame timer at 0 ms.
    m_announced = m_clock.seconds() - m_frameSeconds;
}

ModelRunner::~ModelRunner() = default;

void ModelRunner::receive(std::string_view bytes)
{
    const BoardStatus before = m_model.status();
    m_model.receive(bytes);
    afterLine(before);
}

void ModelRunner::lineQuiet()
{
    const BoardStatus before = m_model.status();
    m_model.lineQuiet();
    afterLine(before);
}

void ModelRunner::afterLine(BoardStatus before)
{
    const BoardStatus now = m_model.status();
    // Any change into a status other than Running or Waiting stops the ticks and running, whatever
    // caused it.
    if (before != now && !runs(now)) {
        // A download began, failed or stored its program: nothing runs meanwhile.
        m_ticks.stop();
        m_halt.reset();
        setRunning(false);
    }
    if (before == BoardStatus::Receiving && now == BoardStatus::Running) {
        // "p": the board runs the program it got at once.
        m_halt.reset();
        setRunning(true);
    }
    if (m_running)
        schedule();
    touched();
}

void ModelRunner::run()
{
    // Without a program in Running or Waiting there is nothing to go on with, and running stays as
    // it was.
    if (!runs(m_model.status()))
        return;
    m_halt.reset();
    schedule();
    setRunning(true);
    touched();
}

void ModelRunner::pause()
{
    m_ticks.stop();
    m_halt.reset();
    setRunning(false);
    touched();
}

void ModelRunner::step()
{
    m_ticks.stop();
    m_halt.reset();
    // Set directly rather than through setRunning, so the one runningChanged(false) below comes
    // after the step; follow's own setRunning(false) then changes nothing.
    m_running = false;
    follow(m_model.step());
    // Told once the step is made: whoever follows sees where it went.
    emit runningChanged(false);
    touched();
}

void ModelRunner::reset()
{
    m_ticks.stop();
    m_model.reset();
    m_halt.reset();
    // A reset may start a stored program at once; otherwise no ticks are scheduled and running
    // ends.
    if (runs(m_model.status()))
        schedule();
    setRunning(runs(m_model.status()));
    touched();
}

void ModelRunner::setRunning(bool on)
{
    if (on == m_running)
        return;
    m_running = on;
    emit runningChanged(on);
}

void ModelRunner::setSpeed(ModelSpeed speed)
{
    m_speed = speed;
    // Only an active timer is restarted, so the new interval and a fresh anchor take effect; a
    // paused runner keeps the speed for its next schedule.
    if (m_ticks.isActive()) {
        m_ticks.stop();
        schedule();
    }
    touched();
}

void ModelRunner::setPins(std::uint8_t pins)
{
    m_model.setPins(pins);
    touched();
}

void ModelRunner::setAnalog(std::size_t channel, std::uint8_t value)
{
    m_model.setAnalog(channel, value);
    touched();
}

void ModelRunner::setInstructionTime(SimTime time)
{
    m_model.setInstructionTime(time);
    touched();
}

void ModelRunner::setBreakpoints(const std::set<std::size_t>& addresses)
{
    // Every address below kMaxInstructions is set, so those left out of the set lose their
    // breakpoint.
    for (std::size_t address = 0; address < BoardModel::kMaxInstructions; ++address)
        m_model.setBreakpoint(address, addresses.contains(address));
    touched();
}

void ModelRunner::setFrameSeconds(double seconds)
{
    // A shorter frame, such as 0.005, becomes kFrameSeconds, 1/60.
    m_frameSeconds = std::max(seconds, kFrameSeconds);
}

void ModelRunner::schedule()
{
    if (m_ticks.isActive())
        return;
    anchor();
    // Fastest uses a 0 ms interval, so a slice runs whenever the event loop is otherwise idle;
    // paced speeds run one every kPacedTickMilliseconds.
    m_ticks.start(m_speed == ModelSpeed::Fastest ? 0 : kPacedTickMilliseconds);
}

void ModelRunner::anchor()
{
    m_anchorSeconds = m_clock.seconds();
    m_anchorTime = m_model.state().time;
}

void ModelRunner::tick()
{
    // A tick still queued after running ended stops the timer and runs nothing.
    if (!m_running) {
        m_ticks.stop();
        return;
    }
    const double factor = speedFactor(m_speed);
    const double start = m_clock.seconds();
    RunLimits limits{.steps = kChunkSteps};
    if (factor > 0) {
        // The limit is the board time the clock allows since the anchor: at 10x, 0.05 s since the
        // anchor gives ahead 0.5 and a limit 500000000 SimTime units past m_anchorTime; Fastest,
        // factor 0, leaves until unset so only the step count bounds each chunk.
        const double ahead = std::max(0.0, start - m_anchorSeconds) * factor;
        limits.until = m_anchorTime + SimTime(std::llround(ahead * 1e9));
    }
    Halt halt = Halt::StepLimit;
    do {
        halt = m_model.run(limits);
    } while (halt == Halt::StepLimit && m_clock.seconds() - start < kSliceSeconds);
    if (halt == Halt::StepLimit && factor > 0) {
        // Too much for this computer at this speed: it goes on from here at
        // the speed asked, rather than racing to make up for lost time.
        const double behind = std::chrono::duration<double>(limits.until - m_model.state().time).count() / factor;
        if (behind > kMostBehindSeconds)
            anchor();
    }
    follow(halt);
    touched();
}

void ModelRunner::follow(Halt halt)
{
    if (m_model.hasSent()) {
        const std::string bytes = m_model.takeSent();
        emit sent(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    switch (halt) {
    case Halt::StepLimit:
    case Halt::TimeLimit:
        return;
    case Halt::Waiting:
        // Until an answer comes: receive goes on.
        m_ticks.stop();
        return;
    case Halt::Idle:
    case Halt::Ended:
    case Halt::Stopped:
    case Halt::Breakpoint:
        break;
    }
    m_ticks.stop();
    // Only a stop while running is kept as the reason it halted; a step's halt leaves m_halt
    // empty.
    if (m_running)
        m_halt = halt;
    setRunning(false);
}

void ModelRunner::touched()
{
    m_dirty = true;
    // A frame already pending will announce this change too.
    if (m_frame.isActive())
        return;
    const double since = m_clock.seconds() - m_announced;
    const double wait = std::max(0.0, m_frameSeconds - since);
    // With a frame of 1/60 s and 0.010 s since the last announcement, wait is about 0.0067 s,
    // started as ceil(6.7) = 7 ms.
    m_frame.start(static_cast<int>(std::ceil(wait * 1000)));
}

void ModelRunner::announce()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_announced = m_clock.seconds();
    emit changed();
}

}  // namespace nubric
