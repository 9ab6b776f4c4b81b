#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "board/downloadplan.h"
#include "editor/editor.h"
#include "files/fileerror.h"
#include "link/clock.h"
#include "link/downloadlog.h"
#include "link/portfacts.h"
#include "link/programsend.h"
#include "link/serialport.h"
#include "link/terminal.h"
#include "link/textbox.h"
#include "session/boardpoints.h"

namespace nubric {

// The tool's one link to the board: it owns the port, the terminal and its
// poll timer ("Timer1"), the program being sent and the points the board
// printed. The window, its port menu and the plot go through it; nobody
// else holds the port.
//
// It reads as bytes arrive, so each number has the time it came; the box
// still shows one character per tick. A send runs on a thread of its own
// (ProgramSend) while the caller goes on answering; its log grows in the
// box as the code words go out.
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
    // A program is going out.
    bool sending() const { return m_send != nullptr; }

    // The click into the box: the terminal starts (see Terminal::start).
    // Nothing while a program is going out: the device is the send's.
    void startTerminal();
    // Run or EEPROM: sends the editor's program as it is now. Nothing while
    // another send runs: no second send and no queue. The terminal lets the
    // port go and must be started again, as after every send.
    void download(Destination destination, const Editor& editor);
    // Writes the port item into the settings file; once written, the port
    // held so far is let go, and the next start or send opens the new one.
    FileResult<void> choosePort(const std::string& item);

signals:
    // A send ended, its log or its error in the box.
    void sendEnded();

private:
    void tick();
    void arrived();
    void followPolling();
    void endSend();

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
};

}  // namespace nubric
