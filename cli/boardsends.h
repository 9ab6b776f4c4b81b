#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/downloadplan.h"
#include "port/porterror.h"
#include "link/programsend.h"

namespace nubric {

// A program sent to several boards at once: one send (ProgramSend) per
// board, each with its own thread and serial port, so that the pauses of
// every board's stream overlap. A send that ends touches nothing of the others.
class BoardSends {
public:
    // Where one board is; the last three are ends.
    using Phase = ProgramSend::Phase;
    // How far one board has come.
    using Progress = ProgramSend::Progress;

    // Starts a send for every device, each with its own copy of the plan,
    // which must be no refusal.
    BoardSends(const DownloadPlan& plan, const std::vector<std::string>& devices);
    // Stops nothing: waits for every worker, each port closed.
    ~BoardSends();
    BoardSends(const BoardSends&) = delete;
    BoardSends& operator=(const BoardSends&) = delete;

    std::size_t count() const { return m_sends.size(); }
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
    std::vector<std::string> m_devices;
    std::vector<std::unique_ptr<ProgramSend>> m_sends;
};

}  // namespace nubric
