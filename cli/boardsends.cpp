#include "cli/boardsends.h"

#include <QDeadlineTimer>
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
        board->worker.reset(QThread::create([self, &plan] {
            QtSerialPort port;
            port.initTiming();  // per thread: every worker keeps its pauses tight
            SerialSettings line;
            line.device = self->device;
            SendEvents events;
            events.opened = [self] { self->phase.store(Phase::Sending); };
            events.progress = [self](std::size_t sent, std::size_t) { self->sent.store(sent); };
            const PortResult<void> sent = sendProgram(port, line, plan, events);
            port.close();
            if (!sent)
                self->failure = sent.error();
            self->phase.store(Phase::Done);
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
    return {watched.phase.load(), watched.sent.load()};
}

bool BoardSends::waitFor(std::size_t board, std::chrono::milliseconds timeout)
{
    return m_boards.at(board)->worker->wait(QDeadlineTimer(timeout));
}

const std::optional<PortError>& BoardSends::failure(std::size_t board)
{
    Board& watched = *m_boards.at(board);
    watched.worker->wait();
    return watched.failure;
}

}  // namespace nubric
