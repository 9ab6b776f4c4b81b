#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "board/downloadplan.h"
#include "link/programsender.h"
#include "port/porterror.h"
#include "port/portmaker.h"
#include "port/serialport.h"
#include "port/serialsettings.h"

class QThread;

namespace nubric {

// One program going out to one board on a thread of its own, through a port
// made, used and closed on that thread (as a QObject port must be), so that
// whoever started it goes on answering. The window and the command line both
// send through it.
class ProgramSend {
public:
    // Where the send is; the last three are ends.
    enum class Phase {
        Connecting,
        Sending,
        Done,     // its last code word went out
        Failed,   // its port failed: see failure()
        Stopped,  // stop() came first: it got the code words progress says
    };

    struct Progress {
        Phase phase = Phase::Connecting;
        std::size_t sent = 0;  // code words sent
    };

    // Prepares the send of its own copy of plan (no refusal) on line, through
    // a port made by makePort on the sending thread. The events are heard on
    // the sending thread: opened once the port is open, progress after every
    // code word, and ended last, once the port is closed and the phase is an
    // end.
    ProgramSend(DownloadPlan plan, PortResult<SerialSettings> line, SendEvents events = {},
                std::function<void()> ended = {}, PortMaker makePort = makeSystemPort);
    // Stops nothing: waits for the send to end.
    ~ProgramSend();
    ProgramSend(const ProgramSend&) = delete;
    ProgramSend& operator=(const ProgramSend&) = delete;

    void start();
    const DownloadPlan& plan() const { return m_plan; }
    Progress progress() const;
    bool finished() const;
    // Waits up to that long for the end; true once it is there.
    bool wait(std::chrono::milliseconds timeout);
    // Why the board did not get the whole program, or nothing when it did
    // or was stopped; waits for the end first.
    const std::optional<PortError>& failure();
    // From any thread: the send ends before its next code word, or before
    // the port opens; a code word the device is slow to take, or the pause
    // before the open, is cut short (within SerialPort::kInterruptLatency).
    void stop();

private:
    void run();
    // Waits for the send's thread to end, and takes what it left as seen.
    void join();

    const DownloadPlan m_plan;
    const PortResult<SerialSettings> m_line;
    SendEvents m_events;
    std::function<void()> m_ended;
    PortMaker m_makePort;
    std::atomic<Phase> m_phase{Phase::Connecting};
    std::atomic<std::size_t> m_sent{0};
    std::atomic<bool> m_stopping{false};
    // The port sending, for a stop to cut it short.
    std::mutex m_portGuard;
    SerialPort* m_port = nullptr;
    std::optional<PortError> m_failure;  // written before the phase ends
    // The send's last act: everything it did is seen once this reads true.
    std::atomic<bool> m_exited{false};
    std::unique_ptr<QThread> m_worker;
};

}  // namespace nubric
