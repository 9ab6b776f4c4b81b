#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "board/downloadplan.h"
#include "port/porterror.h"
#include "port/serialport.h"
#include "port/serialsettings.h"

namespace nubric {

// The board needs this pause before every code word of a download.
inline constexpr double kCodeGapMilliseconds = 2;

// What a sender of a program hears while it sends, on the sending thread.
struct SendEvents {
    // The port is open and its modem lines on; nothing is sent yet.
    std::function<void()> opened;
    // A code word went out: how many of how many.
    std::function<void(std::size_t sent, std::size_t total)> progress;
    // Asked before the port opens and before each code word: true ends the
    // send there, as a success; progress has told how far it came.
    std::function<bool()> stopRequested;
};

// How far a send came before its port was lost: "after 144 of 255 code words".
std::string sentSoFarText(std::size_t sent, std::size_t total);

// Sends a plan over a port as every download does: the connect pause and the
// open (openBoardPort) on the line given, DTR and RTS on, then, when the plan
// sends anything, its command and every code word, each after a pause of
// kCodeGapMilliseconds. A device lost on the way stops it, and the error
// says so. A refusal is not sent: nothing at all is done for it. The port is
// left open for the caller to close.
PortResult<void> sendProgram(SerialPort& port, const PortResult<SerialSettings>& line, const DownloadPlan& plan,
                             const SendEvents& events = {});

}  // namespace nubric
