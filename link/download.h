#pragma once

#include <filesystem>
#include <string_view>

#include "board/downloadplan.h"
#include "editor/editor.h"
#include "link/downloadlog.h"
#include "port/portfacts.h"
#include "link/programsender.h"
#include "port/serialport.h"
#include "link/terminal.h"
#include "link/textbox.h"

namespace nubric {

// "Run" and "EEPROM" on the caller's thread, which it holds until the send
// ends: sends the program to the board as its plan says (planDownload,
// sendProgram) on the port the settings file names, and logs what went out
// in the box (DownloadLog). Opens the port for that and closes it after,
// taking it from the terminal, which must be started again. The window sends
// aside instead (BoardSession); this is the same send where nothing else
// waits, as for the fuzzers.
class Download {
public:
    static constexpr double kCodeGapMilliseconds = nubric::kCodeGapMilliseconds;
    // The box line when a jump cannot be encoded, in the manner of "COM ERROR".
    static constexpr std::string_view kJumpError = DownloadLog::kJumpError;

    // A failed connect is explained from the facts given, which must outlive this.
    Download(SerialPort& port, Terminal& terminal, TextBox& box, std::filesystem::path settingsFile,
             const PortFacts& facts);

    void run(Destination destination, const Editor& editor);

private:
    SerialPort& m_port;
    Terminal& m_terminal;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    const PortFacts& m_facts;
};

}  // namespace nubric
