#pragma once

#include <atomic>
#include <chrono>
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
    enum class Phase { Connecting, Sending, Done };

    // How far one board has come.
    struct Progress {
        Phase phase = Phase::Connecting;
        std::size_t sent = 0;  // code words sent
    };

    // Starts a worker for every device; the plan must be no refusal and
    // must outlive this.
    BoardSends(const DownloadPlan& plan, const std::vector<std::string>& devices);
    // Waits for every worker.
    ~BoardSends();
    BoardSends(const BoardSends&) = delete;
    BoardSends& operator=(const BoardSends&) = delete;

    std::size_t count() const { return m_boards.size(); }
    const std::string& device(std::size_t board) const;
    Progress progress(std::size_t board) const;
    // Waits at most the time given for that board's worker to end; true once it has.
    bool waitFor(std::size_t board, std::chrono::milliseconds timeout);
    // Why the board did not get the whole program, or nothing when it did;
    // waits for its worker to end first.
    const std::optional<PortError>& failure(std::size_t board);

private:
    struct Board {
        std::string device;
        std::atomic<Phase> phase{Phase::Connecting};
        std::atomic<std::size_t> sent{0};
        std::optional<PortError> failure;  // written by the worker before it ends
        std::unique_ptr<QThread> worker;
    };

    std::vector<std::unique_ptr<Board>> m_boards;
};

}  // namespace nubric
