/*
 * Keeps one ProgramSend per device, in the order of the device list, so board index i in every
 * accessor means devices[i]. Every send is made before any is started, and stop asks each in turn.
 */
#include "cli/boardsends.h"

#include "port/serialsettings.h"

namespace nubric {

BoardSends::BoardSends(const DownloadPlan& plan, const std::vector<std::string>& devices) : m_devices(devices)
{
    for (const std::string& device : devices) {
        // Only the device is set; every other serial setting keeps its default.
        SerialSettings line;
        line.device = device;
        m_sends.push_back(std::make_unique<ProgramSend>(plan, line));
    }
    // Started once all are made, so that none waits for the making of the others.
    for (const std::unique_ptr<ProgramSend>& send : m_sends)
        send->start();
}

BoardSends::~BoardSends() = default;

const std::string& BoardSends::device(std::size_t board) const
{
    // at() throws std::out_of_range for a board index of count() or more; every accessor here does
    // the same.
    return m_devices.at(board);
}

BoardSends::Progress BoardSends::progress(std::size_t board) const
{
    return m_sends.at(board)->progress();
}

bool BoardSends::finished(std::size_t board) const
{
    return m_sends.at(board)->finished();
}

const std::optional<PortError>& BoardSends::failure(std::size_t board)
{
    return m_sends.at(board)->failure();
}

void BoardSends::stop()
{
    for (const std::unique_ptr<ProgramSend>& send : m_sends)
        send->stop();
}

}  // namespace nubric
