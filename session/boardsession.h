#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "board/downloadplan.h"
#include "common/clock.h"
#include "editor/editor.h"
#include "files/fileerror.h"
#include "link/mailbox.h"
#include "link/programsend.h"
#include "link/terminal.h"
#include "link/terminallink.h"
#include "port/portfacts.h"
#include "port/portmaker.h"
#include "port/portpresence.h"
#include "session/boardlog.h"
#include "session/boardpoints.h"
#include "session/downloadlog.h"
#include "session/pointrecording.h"
#include "session/textbox.h"

namespace nubric {

// The tool's one link to the board: it owns the terminal with its port
// (TerminalLink) and its poll timer ("Timer1"), the program being sent and
// the points the board printed, with their recording. The window, its port menu and the plot go
// through it; nobody else holds the port, and nothing here waits on a device:
// the terminal's port lives on a thread of its own, a send on another.
//
// It reads as bytes arrive, so each number has the time it came; the box
// still shows one character per tick. A send (ProgramSend) starts once the
// terminal has let the device go, and its log grows in the box as the code
// words go out.
//
// When the terminal's port vanishes, the board the user chose is watched for
// and opened again, as a click would, saying so where the reason was shown. A
// send that lost its board is never sent again by itself. Every number the
// board printed, every answer typed and each loss and return go into the
// board log.
class BoardSession final : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickMilliseconds = 10;

    // The terminal's port and those of the sends are made by ports, each on
    // the thread that uses it; failures are explained from the facts given.
    // The box and the clock must outlive the session.
    BoardSession(PortMaker ports, std::unique_ptr<PortFacts> facts, TextBox& box,
                 std::filesystem::path settingsFile, Clock& clock, QObject* parent = nullptr);
    // A send still running is stopped and cut short, and the terminal's port
    // let go: waits for no device.
    ~BoardSession() override;

    const Terminal& terminal() const { return m_link->terminal(); }
    // The terminal's port is open.
    bool connected() const { return m_link->connected(); }
    // The terminal's port is being opened: a click's connect has not ended yet.
    bool connecting() const { return m_link->connecting(); }
    BoardPoints& points() { return *m_points; }
    const BoardPoints& points() const { return *m_points; }
    // "Record to CSV" of the points, from the moment it starts.
    PointRecording& recording() { return *m_recording; }
    const PortFacts& facts() const { return *m_facts; }
    const std::filesystem::path& settingsFile() const { return m_settingsFile; }
    BoardLog& log() { return *m_boardLog; }
    const BoardLog& log() const { return *m_boardLog; }
    // The port vanished and the session waits for the board to come back.
    bool waitingForBoard() const { return m_link->waitingForBoard(); }
    // Where the board is looked for after it vanished; the system's devices
    // by default. Ends a wait.
    void setPresence(std::unique_ptr<PortPresence> presence);
    // A program is going out (or waits for the terminal to let its device go).
    bool sending() const { return m_send != nullptr; }

    // The click into the box: reads the settings file once, and the terminal
    // starts on the port it names (see TerminalLink::start). Nothing while a
    // program is going out: the device is the send's. A board on another
    // computer: the note says it connects until its server took the
    // connection or failed.
    void startTerminal();
    // The user changed the box's text: its whole text now.
    void edited(std::string text);
    // Run or EEPROM: sends the editor's program as it is now. Nothing while
    // another send runs: no second send and no queue. The terminal lets the
    // port go and must be started again, as after every send.
    void download(Destination destination, const Editor& editor);
    // The user's choice of port (choosePortSetting): kept as this user's
    // last port and written into the settings file. Once it is the port in
    // use, the port held so far is let go, and the next start or send opens
    // the new one. The result is the file's writing.
    FileResult<void> choosePort(const std::string& item);


signals:
    // A program began to go out: sending() holds until sendEnded.
    void sendStarted();
    // A send ended, its log or its error in the box.
    void sendEnded();
    // The board came back and the terminal has its port again.
    void boardBack();

private:
    void tick();
    void followPolling();
    void startSend();
    void endSend();
    void showPortError(const PortError& error);
    void portLost(const PortError& error, bool waiting);
    void logEvent(std::string text);

    std::unique_ptr<PortFacts> m_facts;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    PortMaker m_ports;
    TerminalLink* m_link = nullptr;    // a child
    BoardPoints* m_points = nullptr;   // a child
    QTimer* m_timer = nullptr;         // a child
    BoardLog* m_boardLog = nullptr;    // a child
    PointRecording* m_recording = nullptr;  // a child
    // What the send's thread tells, run here in order; a child.
    Mailbox* m_sendNews = nullptr;
    std::unique_ptr<ProgramSend> m_send;
    // The send waits for the terminal's port to be let go.
    bool m_sendWaits = false;
    // What the terminal shows during a tick, for the box at its end.
    bool m_ticking = false;
    std::string m_shownAtTick;
    std::unique_ptr<DownloadLog> m_log;
    // The reason says the board is back: the next click puts the resting tip back.
    bool m_backSaid = false;
};

}  // namespace nubric
