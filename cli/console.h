#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Writes all of the text to a file descriptor, going on after signals.
// False when it could not (a closed pipe, a full disk).
bool writeAll(int fd, std::string_view text);

// Results go to standard output. After the first write that fails nothing
// more is tried, and outputFailure tells why.
bool writeOut(std::string_view text);
// The system's error number of the first write to standard output that
// failed, such as EPIPE or ENOSPC; nothing while every write went through.
std::optional<int> outputFailure();

// Whether anything was written to standard output yet (or tried).
bool outputWritten();

// "nubric: " and the message, on a line of its own, on standard error.
void writeError(std::string_view message);
// The last message writeError wrote; empty while none.
std::string lastError();
// Progress drawn on standard error, where progressShown says it is seen.
void writeProgress(std::string_view text);

// Whether standard output is a terminal a person watches.
bool outputIsTerminal();
// Whether live progress may be drawn: standard error is a terminal, and
// TERM names one that takes cursor movements (set, and not "dumb").
bool progressShown();

// Text of a program line, single-byte as the program holds it, made UTF-8
// and printable, never cut.
std::string shownLine(std::string_view line);
// Text from outside (a device name, a diagnosis) made printable and kept on
// one line, never cut.
std::string shownText(std::string_view text);
// A file's name or path as a person reads it (shownFileName), printable.
std::string shownFile(std::string_view bytes);

}  // namespace nubric
