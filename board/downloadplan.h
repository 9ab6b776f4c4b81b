#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "editor/labelresolution.h"

namespace nubric {

// The code word a program line carries to the board: characters 3 to 6 of the
// line (the last four of its first six) read as hexadecimal, four blanks as 0.
// 0 for a line without one: those characters not all hexadecimal digits.
// Only lines whose code word is above 0 are sent.
int lineCode(std::string_view line);

// Where the board puts a program it is sent: it runs it, or it stores it in
// its EEPROM. The stream's first letter tells it which.
enum class Destination : char { Run = 'p', Eeprom = 'e' };

// What a download sends the board for a program, decided from the program
// alone before any port is opened, so that the window, the command line and
// the listing never disagree about it.
struct DownloadPlan {
    // A jump the board could not follow: then nothing is sent and no port opened.
    std::optional<FarJump> refusal;
    // The lines of the program, with a code word or without.
    std::size_t lineCount = 0;
    // The command letter and the number of code words, such as "p 4".
    std::string command;
    // The code words in program order.
    std::vector<int> codeWords;
    // Whether the command and the code words go out once the port is open:
    // an empty program, and a lone line without a code word (the empty
    // program of a fresh start), send nothing.
    bool sends = false;
};

// The plan for sending the editor's program to that destination.
DownloadPlan planDownload(Destination destination, const Editor& editor);

// The bytes a board gets for a plan that sends, the pauses between code words
// aside: the command, then each code word in decimal after its blank,
// "p 2 257 18688".
std::string streamText(const DownloadPlan& plan);

// The refusal in a few words: "line 3 jumps to L2: at address 300, beyond 255".
std::string farJumpText(const FarJump& jump);
// What to do about it, and that nothing was sent.
std::string farJumpAdvice(const FarJump& jump);

}  // namespace nubric
