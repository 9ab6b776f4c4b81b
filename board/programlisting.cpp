/*
 * Lists a program one entry per line, with each line's kind, its text without the code field, its
 * code word and the board address it will take, plus notes on problems. Addresses are counted only
 * over lines whose code word is above 0, the same lines a download sends, so a listed address is
 * that word's position in the stream. undefinedLabelWarning gathers the undefined-label notes into
 * one message. kindName and flagName give fixed names for kinds and flags.
 */
#include "board/programlisting.h"

#include "board/downloadplan.h"
#include "common/leadingvalue.h"
#include "common/textlines.h"
#include "editor/labelresolution.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// "0x" and four hexadecimal digits before an instruction's text.
constexpr std::size_t kCodeWordWidth = 6;

std::string lineText(std::string_view line, bool instruction)
{
    // A line shorter than the field is kept whole rather than cut.
    if (instruction && line.size() >= kCodeWordWidth)
        line.remove_prefix(kCodeWordWidth);
    return std::string(trimBlanks(line));
}

std::string labelName(double number)
{
    // The number is rounded half to even first, so 2.5 gives "L2:" and 3.5 gives "L4:".
    return "L" + std::to_string(static_cast<long long>(roundHalfEven(number))) + ":";
}

}  // namespace

std::vector<ListedLine> programListing(const Editor& editor)
{
    const ProgramList& list = editor.list();
    const LabelTable& labels = editor.labels();
    std::vector<ListedLine> listing;
    long long address = 0;
    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string& line = list.line(i);
        const int code = lineCode(line);
        const bool instructionLine = isInstructionLine(line);
        ListedLine listed;
        listed.number = i + 1;
        // A code above 0 makes a line an instruction even when it does not look like one. That is
        // the stray-code case noted below.
        listed.kind = code > 0 || instructionLine ? ListedKind::Instruction
            : isLabelLine(line)                   ? ListedKind::Label
                                                  : ListedKind::Remark;
        listed.text = lineText(line, instructionLine);
        if (listed.kind == ListedKind::Instruction)
            listed.code = code;
        // Post-increment: the first sent line gets address 0, and lines that are not sent leave
        // the count alone.
        if (code > 0)
            listed.address = address++;

        if (isJumpLine(line)) {
            const double number = labelNumber(line);
            const long long target = labels.address(number);
            if (!labels.defines(number))
                listed.notes.push_back({ListingFlag::UndefinedLabel, undefinedLabelText(number)});
            // The target is checked whether or not the label is defined, so one jump can carry
            // both notes.
            if (target > kMaxJumpAddress)
                listed.notes.push_back({ListingFlag::FarJump,
                                        "jump beyond " + std::to_string(kMaxJumpAddress) + ": " + labelName(number)
                                            + " lies at address " + std::to_string(target)
                                            + "; the program cannot be sent"});
        }
        // This looks at the line's own address, not at any jump: a long program is flagged here
        // even if it has no jumps.
        if (listed.address && *listed.address > kMaxJumpAddress)
            listed.notes.push_back({ListingFlag::BeyondAddresses,
                                    "address beyond " + std::to_string(kMaxJumpAddress)
                                        + ": the board's addresses are one byte"});
        // These two notes cover the only cases where the instruction test and the sent code word
        // disagree.
        if (instructionLine && code == 0)
            listed.notes.push_back({ListingFlag::CodeNotSent,
                                    "its code word reads 0 and is not sent, but the jumps count it: jumps to "
                                    "labels below it land one instruction late"});
        if (!instructionLine && code > 0)
            listed.notes.push_back({ListingFlag::StrayCode,
                                    "sent as a code word though it is no instruction line, which the jumps do "
                                    "not count: jumps to labels below it land one instruction early"});
        listing.push_back(std::move(listed));
    }
    return listing;
}

std::string undefinedLabelText(double labelNumber)
{
    return "jumps to " + labelName(labelNumber) + ", which no line defines: it goes to address 0";
}

std::optional<std::string> undefinedLabelWarning(const std::vector<ListedLine>& listing)
{
    std::vector<std::string> jumps;
    std::size_t count = 0;
    for (const ListedLine& line : listing) {
        for (const ListingNote& note : line.notes) {
            if (note.flag != ListingFlag::UndefinedLabel)
                continue;
            // Every undefined-label note is counted, but only the first kWarnedLines are quoted.
            // The rest are summed up in the closing "and N more lines".
            if (++count <= kWarnedLines)
                jumps.push_back("line " + std::to_string(line.number) + " " + note.text);
        }
    }
    if (count == 0)
        return std::nullopt;
    std::string text;
    for (const std::string& jump : jumps)
        text += (text.empty() ? "" : "; ") + jump;
    // Each quoted entry starts with "line", so this makes the message begin with "Line".
    text[0] = 'L';
    if (count > jumps.size())
        text += "; and " + std::to_string(count - jumps.size()) + " more lines, marked in the program list";
    return text + ".";
}

std::string_view kindName(ListedKind kind)
{
    // The last kind falls out of the switch to the shared return, so even a value outside the enum
    // gets a name.
    switch (kind) {
    case ListedKind::Instruction:
        return "instruction";
    case ListedKind::Label:
        return "label";
    case ListedKind::Remark:
        break;
    }
    return "remark";
}

std::string_view flagName(ListingFlag flag)
{
    // StrayCode is handled in the same way: it breaks out to the return after the switch.
    switch (flag) {
    case ListingFlag::FarJump:
        return "farJump";
    case ListingFlag::UndefinedLabel:
        return "undefinedLabel";
    case ListingFlag::BeyondAddresses:
        return "beyondAddresses";
    case ListingFlag::CodeNotSent:
        return "codeNotSent";
    case ListingFlag::StrayCode:
        break;
    }
    return "strayCode";
}

}  // namespace nubric
