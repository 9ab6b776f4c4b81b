#pragma once

#include <string>
#include <string_view>

namespace nubric {

// Writes all of the text to a file descriptor, going on after signals.
// False when it could not (a closed pipe, a full disk).
bool writeAll(int fd, std::string_view text);

// Results go to standard output, messages to standard error.
bool writeOut(std::string_view text);
// "nubric: " and the message, on a line of its own.
void writeError(std::string_view message);

// Whether standard output is a terminal a person watches.
bool outputIsTerminal();

// Text of a program line, single-byte as the program holds it, made UTF-8
// and printable, never cut.
std::string shownLine(std::string_view line);
// Text from outside (a device name, a diagnosis) made printable and kept on
// one line, never cut.
std::string shownText(std::string_view text);
// A file's name or path as a person reads it (shownFileName), printable.
std::string shownFile(std::string_view bytes);

}  // namespace nubric
