#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

#include "board/downloadplan.h"
#include "cli/boardports.h"
#include "cli/exitcode.h"

namespace nubric {

// "nubric run FILE" and "nubric eeprom FILE": opens the program as the
// window's Open does and sends it as Run or EEPROM would, to every board
// requested at once, unless it cannot be sent as it stands (unsendable).
// One result line per board on standard output, in the order given, or with
// json one array once all are done; where progressShown() a live progress
// line per board on standard error before. Ctrl+C, SIGTERM or SIGHUP stop
// every board before its next code word and end with the signal's code.
ExitCode sendCommand(Destination destination, const std::string& file, const PortRequest& request, bool json);

// The result line of a board that got the program: "/dev/ttyUSB0: sent p 2 257 18688".
std::string sentLine(const std::string& device, const DownloadPlan& plan);
// The result line of a board that did not: the device, "COM ERROR" and the diagnosis.
std::string failedLine(const std::string& device, const std::string& diagnosis);
// The result line of a board whose port was lost on the way, with how much it
// got: "/dev/ttyUSB0: COM ERROR after 144 of 255 code words: " and the diagnosis.
std::string lostLine(const std::string& device, std::size_t sent, std::size_t total, const std::string& diagnosis);
// How much a board stopped on the way got: "stopped after 144 of 255 code words".
std::string stoppedText(std::size_t sent, std::size_t total);
// Its result line: "/dev/ttyUSB0: stopped after 144 of 255 code words".
std::string stoppedLine(const std::string& device, std::size_t sent, std::size_t total);

// The error kind of a board stopped on the way, beside the port error kinds.
inline constexpr std::string_view kStoppedKind = "stopped";

// What became of one board, for --json.
struct BoardResult {
    std::string port;
    bool ok = false;
    std::size_t sent = 0;  // code words
    std::string error;     // a kind such as "noSuchPort" or "stopped"; empty when ok
    std::string message;   // what went wrong and what to do; empty when ok
};
// One JSON array of objects, in the order given: port, ok, sent, and error
// and message, both null when the board got the program.
QByteArray boardResultsJson(const std::vector<BoardResult>& results);

}  // namespace nubric
