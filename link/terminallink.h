#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/clock.h"
#include "link/boardchannel.h"
#include "link/terminal.h"
#include "port/porterror.h"
#include "port/portmaker.h"
#include "port/portpresence.h"
#include "port/serialsettings.h"

namespace nubric {

class BoardReturn;

// The terminal joined to the board's port, as the window and "nubric
// terminal" both have it: a click starts the terminal and opens the port
// (BoardChannel) unless it is open; what the board sends goes to the
// terminal, and its answers to the board. When the port vanishes, the board
// the user chose is watched for (BoardReturn) and, once back, opened again
// after the board's pause with the same line, as a click would; a failed
// reopening is said once per kind, and only one the person can mend. Never
// opens a port the user did not choose.
class TerminalLink final : public QObject {
    Q_OBJECT

public:
    // Ports are made by makePort on the channel's thread; times are read
    // from clock, which must outlive the link; the board is looked for among
    // the devices the presence sees.
    TerminalLink(PortMaker makePort, Clock& clock, std::unique_ptr<PortPresence> presence,
                 QObject* parent = nullptr);
    ~TerminalLink() override;

    // What is said when the chosen board vanished and is waited for:
    // "/dev/ttyUSB0: the board is gone; waiting for it to come back".
    static std::string goneText(const std::string& device);
    // And once it is back: "/dev/ttyUSB0: the board is back", with " as
    // /dev/ttyUSB1" when it came under another path.
    static std::string backText(const std::string& chosen, const std::string& path);

    Terminal& terminal() { return m_terminal; }
    const Terminal& terminal() const { return m_terminal; }

    // Whether a vanished board is waited for (the default) or the loss is final.
    void setReconnecting(bool reconnecting) { m_reconnecting = reconnecting; }
    // Where the board is looked for after it vanished. Ends a wait.
    void setPresence(std::unique_ptr<PortPresence> presence);

    // The click: the terminal starts, and unless its port is open (or being
    // opened) the line is opened, after the board's pause; connected() or
    // connectFailed() tells how it went. A line that could not be made fails
    // at once.
    void start(const PortResult<SerialSettings>& line);
    // The port goes to a send or to another device: the polling stops, a
    // wait ends, the port closes; portFree() once another may open the device.
    void yieldPort();
    // Forgets the board chosen: no wait follows a loss until the next connect.
    void forgetChoice();

    // The terminal's port is open.
    bool connected() const;
    // A click's or a return's open is under way (in the board's pause, or opening).
    bool connecting() const { return m_channel.state() == BoardChannel::State::Opening; }
    // The device the last click opened, watched for when it vanishes.
    std::optional<std::string> chosenDevice() const
    {
        return m_chosen ? std::optional(m_chosen->device) : std::nullopt;
    }
    bool waitingForBoard() const;

signals:
    // A click opened the port on this device.
    void connectedTo(const std::string& device);
    void connectFailed(const nubric::PortError& error);
    // The open port went; waiting: the board is watched for.
    void lost(const nubric::PortError& error, bool waiting);
    // The board came back and the terminal has its port again; note is backText.
    void back(const std::string& note);
    // Reopening at path failed in a way the person can mend (once per kind in a wait).
    void reopenFailed(const nubric::PortError& error, const std::string& path);
    // The device is free after yieldPort().
    void portFree();

private:
    void opened();
    void openFailed(const PortError& error);
    void portLost(const PortError& error);
    void boardBack(const std::string& path);
    void stopWatching();

    Terminal m_terminal;
    BoardChannel m_channel;
    std::unique_ptr<PortPresence> m_presence;
    BoardReturn* m_return = nullptr;  // a child
    bool m_reconnecting = true;
    // The line the last click opened: the board watched for and opened again.
    std::optional<SerialSettings> m_chosen;
    // The open under way is a reopening at this path, not a click's.
    std::optional<std::string> m_reopening;
    // The failures of reopening already said in this wait, once each.
    std::set<PortErrorKind> m_said;
};

}  // namespace nubric
