#include "cli/boardsends.h"

#include <QThread>

#include "link/programsender.h"
#include "link/qtserialport.h"
#include "link/serialsettings.h"

namespace nubric {

BoardSends::BoardSends(const DownloadPlan& plan, const std::vector<std::string>& devices)
{
    for (const std::string& device : devices) {
        auto board = std::make_unique<Board>();
        board->device = device;
        Board* const self = board.get();
        // The port is made, used and destroyed in its worker's thread, as a QObject must be.
        board->worker.reset(QThread::create([this, self, &plan] {
            QtSerialPort port;
            port.initTiming();  // per thread: every worker keeps its pauses tight
            SerialSettings line;
            line.device = self->device;
            SendEvents events;
            events.opened = [self] { self->phase.store(Phase::Sending); };
            events.progress = [self](std::size_t sent, std::size_t) { self->sent.store(sent); };
            events.stopRequested = [this] { return m_stopping.load(); };
            const PortResult<void> sent = sendProgram(port, line, plan, events);
            // Closed before the end is told: a board said to be done holds no lock any more.
            port.close();
            if (!sent) {
                self->failure = sent.error();
                self->phase.store(Phase::Failed);
            } else {
                const bool whole = !plan.sends || self->sent.load() == plan.codeWords.size();
                self->phase.store(whole ? Phase::Done : Phase::Stopped);
            }
        }));
        m_boards.push_back(std::move(board));
    }
    // Started once all are made, so that none waits for the making of the others.
    for (const std::unique_ptr<Board>& board : m_boards)
        board->worker->start();
}

BoardSends::~BoardSends()
{
    for (const std::unique_ptr<Board>& board : m_boards)
        board->worker->wait();
}

const std::string& BoardSends::device(std::size_t board) const
{
    return m_boards.at(board)->device;
}

BoardSends::Progress BoardSends::progress(std::size_t board) const
{
    const Board& watched = *m_boards.at(board);
    // The phase first: an end read here comes with its final count.
    const Phase phase = watched.phase.load();
    return {phase, watched.sent.load()};
}

bool BoardSends::finished(std::size_t board) const
{
    const Phase phase = m_boards.at(board)->phase.load();
    return phase == Phase::Done || phase == Phase::Failed || phase == Phase::Stopped;
}

const std::optional<PortError>& BoardSends::failure(std::size_t board)
{
    Board& watched = *m_boards.at(board);
    watched.worker->wait();
    return watched.failure;
}

void BoardSends::stop()
{
    m_stopping.store(true);
}

}  // namespace nubric
