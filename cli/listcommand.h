#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "cli/exitcode.h"
#include "link/programlisting.h"

namespace nubric {

// "nubric list FILE [--json]": the program as the board will get it, on
// standard output. Ends with CannotSend when a jump reaches beyond 255, as
// run and eeprom would.
ExitCode listCommand(const std::string& file, bool json);

// The listing as text: a heading, then per line its number, the board
// address, the code word in hexadecimal and decimal, its text and its flags.
std::string listingText(const std::vector<ListedLine>& listing);
// The listing as one JSON array of objects: line, kind, address, code
// (null where there is none), hex, text and flags (each with flag and text).
QByteArray listingJson(const std::vector<ListedLine>& listing);

}  // namespace nubric
