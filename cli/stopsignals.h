#pragma once

namespace nubric {

// Turns Ctrl+C (SIGINT), SIGTERM and a closed session (SIGHUP) into a byte
// on a pipe that a poll loop watches, so that the loop ends cleanly, port
// closed, instead of the process dying. One at a time; the signals' old
// handling comes back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable once one of the signals came; -1 when the pipe could not be made.
    int fd() const { return m_read; }

private:
    int m_read = -1;
    int m_write = -1;
};

}  // namespace nubric
