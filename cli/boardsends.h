#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/downloadplan.h"
#include "link/porterror.h"

class QThread;

namespace nubric {

// A program sent to several boards at once: one worker thread per board,
// each owning its own serial port, so that the pauses of every board's
// stream overlap. A worker that ends touches nothing of the others.
class BoardSends {
public:
    // Where one board is; the last three are ends.
    enum class Phase {
        Connecting,
        Sending,
        Done,     // its last code word went out
        Failed,   // its port failed: see failure()
        Stopped,  // stop() came first: it got the code words progress says
    };

    // How far one board has come.
    struct Progress {
        Phase phase = Phase::Connecting;
        std::size_t sent = 0;  // code words sent
    };

    // Starts a worker for every device; the plan must be no refusal and
    // must outlive this.
    BoardSends(const DownloadPlan& plan, const std::vector<std::string>& devices);
    // Stops nothing: waits for every worker, each port closed.
    ~BoardSends();
    BoardSends(const BoardSends&) = delete;
    BoardSends& operator=(const BoardSends&) = delete;

    std::size_t count() const { return m_boards.size(); }
    const std::string& device(std::size_t board) const;
    Progress progress(std::size_t board) const;
    // Whether that board's worker has ended, its port closed.
    bool finished(std::size_t board) const;
    // Why the board did not get the whole program, or nothing when it did
    // or was stopped; waits for its worker to end first.
    const std::optional<PortError>& failure(std::size_t board);
    // Every board still sending stops before its next code word, and one
    // still connecting before it opens its port.
    void stop();

private:
    struct Board {
        std::string device;
        std::atomic<Phase> phase{Phase::Connecting};
        std::atomic<std::size_t> sent{0};
        std::optional<PortError> failure;  // written by the worker before its phase ends
        std::unique_ptr<QThread> worker;
    };

    std::vector<std::unique_ptr<Board>> m_boards;
    std::atomic<bool> m_stopping{false};
};

}  // namespace nubric
