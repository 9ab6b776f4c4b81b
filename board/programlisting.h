#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace nubric {

// What a line of a listing is to the board: an instruction (a code word is
// sent for it), a label, or a remark (anything else: nothing is sent).
enum class ListedKind { Instruction, Label, Remark };

// Something about a line the user should know before sending it.
enum class ListingFlag {
    FarJump,          // a jump beyond address 255: the program cannot be sent
    UndefinedLabel,   // a jump to a label no line defines: it goes to address 0
    BeyondAddresses,  // an instruction at an address above 255, which one byte cannot name
    CodeNotSent,      // an instruction line whose code word reads 0, which is not sent
    StrayCode,        // a line sent as a code word though it is no instruction line
};

struct ListingNote {
    ListingFlag flag;
    std::string text;  // in plain words, single-byte like the program
};

// One line of the program as the board will get it.
struct ListedLine {
    std::size_t number = 0;  // from 1, as the lines of the file
    ListedKind kind = ListedKind::Remark;
    // Where the board stores its code word: the position in the download stream.
    std::optional<long long> address;
    std::optional<int> code;  // the code word sent, or the one an unsent instruction line reads
    std::string text;         // the line without its code word and leading blanks, single-byte
    std::vector<ListingNote> notes;
};

// The editor's program as a download sends it: code words and addresses as
// planDownload and lineCode make them, labels as the editor resolved them.
std::vector<ListedLine> programListing(const Editor& editor);

// The flag of a jump to a label no line defines: "jumps to L2:, which no line
// defines: it goes to address 0".
std::string undefinedLabelText(double labelNumber);

// How many such jumps a warning names one by one; the rest it counts.
inline constexpr std::size_t kWarnedLines = 4;

// What to say before such a program is sent: each such jump by its line, in
// the listing's words ("Line 5 jumps to L2:, which no line defines: it goes
// to address 0."), the first kWarnedLines of them, and how many more there
// are. Nothing when every jump has its label.
std::optional<std::string> undefinedLabelWarning(const std::vector<ListedLine>& listing);

// "instruction", "label", "remark"; and the flag's name, such as "farJump".
std::string_view kindName(ListedKind kind);
std::string_view flagName(ListingFlag flag);

}  // namespace nubric
