#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "board/downloadplan.h"
#include "editor/editor.h"
#include "files/fileerror.h"
#include "session/boardlog.h"
#include "link/boardreturn.h"
#include "common/clock.h"
#include "link/downloadlog.h"
#include "port/portfacts.h"
#include "port/portpresence.h"
#include "link/programsend.h"
#include "port/serialport.h"
#include "link/terminal.h"
#include "link/textbox.h"
#include "session/boardpoints.h"

namespace nubric {

class NetworkProbe;

// The tool's one link to the board: it owns the port, the terminal and its
// poll timer ("Timer1"), the program being sent and the points the board
// printed. The window, its port menu and the plot go through it; nobody
// else holds the port.
//
// It reads as bytes arrive, so each number has the time it came; the box
// still shows one character per tick. A send runs on a thread of its own
// (ProgramSend) while the caller goes on answering; its log grows in the
// box as the code words go out.
//
// When the terminal's port vanishes, it watches for the board the user chose
// to come back (BoardReturn) and opens it again, with the same line settings,
// as a click would, saying so where the reason was shown. A send that lost
// its board is never sent again by itself. Every number the board printed,
// every answer typed and each loss and return go into the board log.
class BoardSession final : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 10;

    // Takes the terminal's port and the facts failures are explained from;
    // sends go through ports made by sendPorts on the sending thread. The box
    // and the clock must outlive the session.
    BoardSession(std::unique_ptr<SerialPort> port, std::unique_ptr<PortFacts> facts, TextBox& box,
                 std::filesystem::path settingsFile, ProgramSend::PortMaker sendPorts,
                 Clock& clock, QObject* parent = nullptr);
    // A send still running is stopped before its next code word and waited for.
    ~BoardSession() override;

    const Terminal& terminal() const { return *m_terminal; }
    BoardPoints& points() { return *m_points; }
    const BoardPoints& points() const { return *m_points; }
    const PortFacts& facts() const { return *m_facts; }
    const std::filesystem::path& settingsFile() const { return m_settingsFile; }
    BoardLog& log() { return *m_boardLog; }
    const BoardLog& log() const { return *m_boardLog; }
    // The port vanished and the session waits for the board to come back.
    bool waitingForBoard() const { return m_return->watching(); }
    // Where the board is looked for after it vanished; the system's devices
    // by default. Ends a wait.
    void setPresence(std::unique_ptr<PortPresence> presence);
    // A program is going out.
    bool sending() const { return m_send != nullptr; }

    // The click into the box: the terminal starts (see Terminal::start).
    // Nothing while a program is going out: the device is the send's. A
    // board on another computer: the terminal starts once its server took
    // the connection, the note saying meanwhile that it connects.
    void startTerminal();
    // Run or EEPROM: sends the editor's program as it is now. Nothing while
    // another send runs: no second send and no queue. The terminal lets the
    // port go and must be started again, as after every send.
    void download(Destination destination, const Editor& editor);
    // The user's choice of port (choosePortSetting): kept as this user's
    // last port and written into the settings file. Once it is the port in
    // use, the port held so far is let go, and the next start or send opens
    // the new one. The result is the file's writing.
    FileResult<void> choosePort(const std::string& item);

    // What the box's reason says once the board is back: "/dev/ttyUSB0: the
    // board is back", with " as /dev/ttyUSB1" when it came under another path.
    static std::string backNote(const std::string& chosen, const std::string& path);

signals:
    // A program began to go out: sending() holds until sendEnded.
    void sendStarted();
    // A send ended, its log or its error in the box.
    void sendEnded();
    // The board came back and the terminal has its port again.
    void boardBack();

private:
    void tick();
    void arrived();
    void followPolling();
    void endSend();
    void portLost(const PortError& error);
    void stopWatching();
    void reopen();
    // Opens the port where the board came back; line.device is that path.
    void openAgain(const SerialSettings& line);
    // A failed reopening is said once per kind, when worth saying.
    void sayNotBack(const PortError& error);
    void probed();
    void serverAnswered();
    void logEvent(std::string text);

    std::unique_ptr<SerialPort> m_port;
    std::unique_ptr<PortFacts> m_facts;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    ProgramSend::PortMaker m_sendPorts;
    std::unique_ptr<Terminal> m_terminal;
    BoardPoints* m_points = nullptr;  // a child
    QTimer* m_timer = nullptr;        // a child
    std::unique_ptr<ProgramSend> m_send;
    std::unique_ptr<DownloadLog> m_log;
    std::unique_ptr<PortPresence> m_presence;
    BoardReturn* m_return = nullptr;   // a child
    BoardLog* m_boardLog = nullptr;    // a child
    // The board's pause before an opening, kept without holding the thread.
    QTimer* m_reopenPause = nullptr;   // a child
    // The line the terminal last opened, for opening it again.
    std::optional<SerialSettings> m_chosenLine;
    // Where the board came back, opened once the pause is over.
    std::string m_backPath;
    // A server on another computer asked whether it takes the board again.
    NetworkProbe* m_probe = nullptr;  // a child
    // The server of the port clicked for took the connection: the terminal opens it now.
    bool m_serverAnswered = false;
    // The failures of reopening already said in this wait, once each.
    std::set<PortErrorKind> m_said;
    // The reason says the board is back: the next click puts the resting tip back.
    bool m_backSaid = false;
};

}  // namespace nubric
