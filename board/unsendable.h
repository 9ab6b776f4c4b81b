#pragma once

#include <optional>
#include <string>

#include "board/downloadplan.h"
#include "editor/editor.h"

namespace nubric {

// Why the command line sends a program to no board at all.
struct Unsendable {
    std::string reason;  // what is wrong, in the words the listing flags it with
    std::string advice;  // what to do, ending in "nothing was sent"
};

// The program cannot be sent as it stands: a jump beyond 255, which every
// download refuses, or an instruction beyond address 255. The board's
// addresses are one byte, so such code words would land on the start of the
// program or nowhere; unlike a jump they never make a wrong code word, so
// the window sends them as it always did, but run and eeprom refuse rather
// than leave a board with a program it cannot run. Nothing when it can be sent.
std::optional<Unsendable> unsendable(const Editor& editor, const DownloadPlan& plan);

}  // namespace nubric
