#pragma once

#include <filesystem>
#include <string_view>

#include "editor/editor.h"
#include "link/portfacts.h"
#include "link/serialport.h"
#include "link/systemportfacts.h"
#include "link/terminal.h"
#include "link/textbox.h"

namespace nubric {

// The code word a program line carries to the board: characters 3 to 6 of the
// line (the last four of its first six) read as hexadecimal, four blanks as 0.
// 0 for a line without one: those characters not all hexadecimal digits.
int lineCode(std::string_view line);

// Where the board puts a program it is sent: it runs it, or it stores it in
// its EEPROM. The stream's first letter tells it which.
enum class Destination : char { Run = 'p', Eeprom = 'e' };

// "Run" and "EEPROM": sends the program to the board as a command letter with
// the number of code words, then every code word in decimal, 2 ms apart, and
// logs what went out in the box. Opens the port for that and closes it after,
// taking it from the terminal, which must be started again.
class Download {
public:
    static constexpr double kCodeGapMilliseconds = 2;
    // The box line when a jump cannot be encoded, in the manner of "COM ERROR".
    static constexpr std::string_view kJumpError = "JUMP ERROR";

    // A failed connect is explained from the facts given, which must outlive this.
    Download(SerialPort& port, Terminal& terminal, TextBox& box, std::filesystem::path settingsFile,
             const PortFacts& facts = systemPortFacts());

    void run(Destination destination, const Editor& editor);

private:
    void send(Destination destination, const ProgramList& list);
    bool dropLostPort();

    SerialPort& m_port;
    Terminal& m_terminal;
    TextBox& m_box;
    std::filesystem::path m_settingsFile;
    const PortFacts& m_facts;
};

}  // namespace nubric
