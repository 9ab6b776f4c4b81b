#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nubric {

// Why the model stopped where the board's behaviour is unknown.
enum class FaultKind {
    UnknownOpcode,       // a code word whose opcode the instruction table does not know
    DivideByZero,        // A = A / B with B = 0
    ReturnWithoutGosub,  // Return with nothing to return to
    ReturnStackFull,     // Gosub with every return address in use
    JumpPastEnd,         // a jump taken to a label at or past the end of the program
    RunPastEnd,          // the last instruction was no jump and no End
    NoAnswer,            // Input A, and whoever answers has no answer to give
    BadAnswer,           // Input A got bytes that are no answer
    BadDownload,         // a download stream that is not what the tool sends
};

// Where and why the model stopped. The reason names the instruction by its
// text but not its place: the caller knows the program's lines.
struct ModelFault {
    FaultKind kind;
    // The instruction's address; nothing for a download, which runs none.
    std::optional<std::size_t> address;
    std::uint16_t codeWord = 0;  // the instruction's code word, where there is one
    std::string reason;          // single-byte, like the instruction texts
};

// The kind as the command line's JSON writes it: "unknownOpcode", "divideByZero", ...
std::string_view faultName(FaultKind kind);

}  // namespace nubric
