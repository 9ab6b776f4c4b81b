#pragma once

namespace nubric {

// Holds with /dev/null each of descriptors 0, 1 and 2 that the program was
// started without (a script's "<&-"), before anything else opens a file:
// else the next file opened gets that number, and what it holds would be read
// as the program, or results written into it. Reading or writing a stream so
// held fails as on a closed descriptor. Called first thing in main.
void holdClosedStandardStreams();

// Whether standard input was closed when the program started.
bool standardInputWasClosed();

}  // namespace nubric
