#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "common/clock.h"
#include "port/porterror.h"
#include "port/portmaker.h"
#include "port/serialsettings.h"

namespace nubric {

class ChannelThread;
class Mailbox;

// The board's port for the terminal, owned by a thread of its own, so that
// whoever drives it never waits on the device: opened after the board's
// pause, read as bytes arrive, written in order (each write with the port's
// stall deadline), and closed. Results come back as signals on the thread
// that made the channel, and only those of the latest open: a close or a new
// open makes everything of the old port go unheard. The thread starts with
// the first open.
//
// Reading never happens inside a write: the port's arrival listener only
// notes that a read is due, and the read runs after whatever the thread is
// doing.
class BoardChannel final : public QObject {
    Q_OBJECT

public:
    enum class State { Closed, Opening, Open };

    // Ports are made by makePort on the channel's thread, one per opening;
    // read times are taken from clock there. The clock must outlive the channel.
    BoardChannel(PortMaker makePort, Clock& clock, QObject* parent = nullptr);
    // Cuts short whatever the port is doing, closes it on its thread and ends
    // the thread: waits at most about SerialPort::kInterruptLatency.
    ~BoardChannel() override;
    BoardChannel(const BoardChannel&) = delete;
    BoardChannel& operator=(const BoardChannel&) = delete;

    // Gives up the port held so far, then opens line after the pause the
    // board needs before every opening, with DTR and RTS on. opened() or
    // openFailed() tells how it went; a device that hangs up the moment it is
    // opened failed with its loss.
    void open(const SerialSettings& line);
    // Sends bytes after everything written before, once the port is open
    // (writes during the pause wait for it). Nothing while closed. A device
    // that takes nothing for SerialPort::kStallTimeout is lost as stalled.
    void write(std::string bytes);
    // Gives up the port: a write under way is cut short and the port closes;
    // closed() once the device is free for another to open.
    void close();

    State state() const { return m_state; }
    // The line of the latest open.
    const SerialSettings& line() const { return m_line; }

signals:
    void opened();
    void openFailed(const nubric::PortError& error);
    // Bytes the board sent, read at seconds on the channel's clock.
    void received(const std::string& bytes, double seconds);
    // The open port went away or stalled; it is closed by now.
    void lost(const nubric::PortError& error);
    void closed();

private:
    friend class ChannelWorker;

    void startThread();
    // Cuts short what the current port is doing (from this thread).
    void interruptPort();
    // From the channel's thread, for the opening given.
    void heardOpened(std::uint64_t opening);
    void heardOpenFailed(std::uint64_t opening, const PortError& error);
    void heardReceived(std::uint64_t opening, const std::string& bytes, double seconds);
    void heardLost(std::uint64_t opening, const PortError& error);
    void heardClosed(std::uint64_t opening);

    PortMaker m_makePort;
    Clock& m_clock;
    // Where the channel's thread tells what happened; a child.
    Mailbox* m_inbox;
    std::unique_ptr<ChannelThread> m_thread;
    State m_state = State::Closed;
    SerialSettings m_line;
    // Every open and close begins a new opening; what the thread says of an older one goes unheard.
    std::uint64_t m_opening = 0;
};

}  // namespace nubric
