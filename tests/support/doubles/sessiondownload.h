#pragma once

#include <filesystem>
#include <string>

#include "board/downloadplan.h"
#include "editor/editor.h"

namespace nubric {

// What Run or EEPROM did, sent as the window's session sends it (a send on a
// thread of its own, logged in the box) to a board that takes no time over
// its pauses.
struct SessionDownload {
    std::string stream;  // every byte the board got
    std::string log;     // the box's text at the end
    std::string reason;  // the reason beside it
    bool refused = false;  // a jump out of reach: nothing sent
};

// Sends the editor's program to the port the settings file names; needs a
// Qt application, whose events it runs until the send ends.
SessionDownload downloadThroughSession(Destination destination, const Editor& editor,
                                       const std::filesystem::path& settingsFile);

}  // namespace nubric
