#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "common/clock.h"
#include "model/boardmodel.h"
#include "session/modelspeed.h"

namespace nubric {

// The board model running as a board does, on the window's thread: a timer
// gives it slices of work, each short enough that a click waiting behind it
// is answered at once, at the chosen speed. The model's time is its own; the
// clock only paces how much of it each slice runs (1x: a second of the
// board's time in a second). Whoever shows it hears changed at most once a
// frame, however fast it runs.
class ModelRunner final : public QObject {
    Q_OBJECT

public:
    // What one slice may take at most before the event loop has its turn.
    static constexpr double kSliceSeconds = 0.008;
    // How often a paced speed runs a slice.
    static constexpr int kPacedTickMilliseconds = 4;
    // Instructions run between two looks at the clock.
    static constexpr std::uint64_t kChunkSteps = 8192;
    // A paced model further behind the clock than this gives up catching up.
    static constexpr double kMostBehindSeconds = 0.25;
    // No more changes announced a second than a screen shows frames.
    static constexpr double kFrameSeconds = 1.0 / 60;

    // The clock paces the speeds and the announcements; it must outlive the runner.
    explicit ModelRunner(Clock& clock = steadyClock(), QObject* parent = nullptr);
    ~ModelRunner() override;

    const BoardModel& model() const { return m_model; }
    // Whether it runs: Run was given (or a program came with "p") and it has
    // not paused since, by Pause, a breakpoint, End or a stop. Waiting for an
    // answer to Input A it still runs.
    bool running() const { return m_running; }
    // Why it last stopped running by itself; nothing while it runs, or once paused by the user.
    std::optional<Halt> halt() const { return m_halt; }
    ModelSpeed speed() const { return m_speed; }

    // --- The serial line, as a board's: bytes from the tool, and the line going quiet.
    // A download completed with "p" runs its program at once.
    void receive(std::string_view bytes);
    void lineQuiet();

    // --- What a person does.
    // Goes on with the program the model holds; nothing without one to run.
    void run();
    void pause();
    // One instruction, paused before and after.
    void step();
    // The board's reset: the program stored with "e" starts, running; without one the model waits.
    void reset();
    void setSpeed(ModelSpeed speed);
    void setPins(std::uint8_t pins);
    void setAnalog(std::size_t channel, std::uint8_t value);
    void setInstructionTime(SimTime time);
    // The addresses with a breakpoint from now on, every other one without.
    void setBreakpoints(const std::set<std::size_t>& addresses);
    // The least time between two announcements: a frame of the screen that
    // shows them, never less than kFrameSeconds.
    void setFrameSeconds(double seconds);

signals:
    // The model or the runner changed; at most once a frame.
    void changed();
    // It began or stopped running (or a step was made): told at once, not
    // held for the frame, so that a pause shows where it paused. As often
    // as a person acts, since each stop takes a Run to go on from.
    void runningChanged(bool running);
    // Bytes the board sent (Print A), as the model sends them.
    void sent(const QByteArray& bytes);

private:
    void tick();
    // Where a paced speed measures from: now, where the model's clock stands.
    void anchor();
    void schedule();
    // After a slice or a step: what the model sent goes out; a halt that ends running ends it.
    void follow(Halt halt);
    void afterLine(BoardStatus before);
    void setRunning(bool on);
    void touched();
    void announce();

    BoardModel m_model;
    Clock& m_clock;
    QTimer m_ticks;
    QTimer m_frame;
    ModelSpeed m_speed = ModelSpeed::Real;
    bool m_running = false;
    std::optional<Halt> m_halt;
    double m_anchorSeconds = 0;
    SimTime m_anchorTime{0};
    double m_frameSeconds = kFrameSeconds;
    double m_announced = 0;
    bool m_dirty = false;
};

}  // namespace nubric
