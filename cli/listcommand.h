#pragma once

#include <string>
#include <vector>

#include <QByteArray>

#include "board/programlisting.h"
#include "cli/exitcode.h"

namespace nubric {

// "nubric list FILE [--json]": the program as the board will get it, on
// standard output. Ends with CannotSend, saying why on standard error, where
// run and eeprom would send nothing (unsendable).
ExitCode listCommand(const std::string& file, bool json);

// The listing as text: a heading, then per line its number, the board
// address, the code word in hexadecimal and decimal, its text and its flags.
std::string listingText(const std::vector<ListedLine>& listing);
// The listing as one JSON array of objects: line, kind, address, code, hex,
// text (each null where the line has none) and flags (each with flag and text).
QByteArray listingJson(const std::vector<ListedLine>& listing);

}  // namespace nubric
