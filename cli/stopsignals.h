#pragma once

namespace nubric {

// Turns Ctrl+C (SIGINT), SIGTERM and a closed session (SIGHUP) into a byte
// on a pipe that a poll loop watches, so that the loop ends cleanly, port
// closed, instead of the process dying. A signal the program was started
// with ignored (nohup) stays ignored. One at a time; the signals' old
// handling comes back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Readable once one of the signals came, until caught() takes them; -1
    // when the pipe could not be made.
    int fd() const { return m_read; }
    // The first signal that came; 0 while none has.
    int caught();

private:
    int m_read = -1;
    int m_write = -1;
    int m_caught = 0;
};

// Ends the program as that signal would have: the shell sees 128 plus its
// number (130 for Ctrl+C, 143 for SIGTERM) and a script stops as it does for
// any program the signal ended. Returns that status should the signal not end it.
int endAsStoppedBy(int signal);

}  // namespace nubric
