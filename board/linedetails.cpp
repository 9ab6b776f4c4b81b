/*
 * Explains one program line to a reader, built from the whole program's listing so that it matches
 * the listing's own words. lineDetails finds the line's entry and adds sentences by kind: for an
 * instruction, its code word and address and, if it jumps, where the jump lands; for a label, the
 * address its jumps reach; for a remark, that the board never gets it. The listing's notes come
 * last, each turned into a sentence. placeOf and nextAddress turn addresses back into line
 * numbers.
 */
#include "board/linedetails.h"

#include <algorithm>

#include "board/programlisting.h"
#include "common/hextext.h"
#include "common/textlines.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// Where the instruction at an address is: "line 7", or past the last one.
std::string placeOf(const std::vector<ListedLine>& listing, long long address)
{
    // The first line holding that address wins, since each address is given to one sent line only.
    const auto at = std::find_if(listing.begin(), listing.end(),
                                 [address](const ListedLine& line) { return line.address == address; });
    // No sent line holds the address, as for a label after the last instruction: with three code
    // words sent, its address 3 is past the last one.
    if (at == listing.end())
        return "after the program's last instruction";
    return "line " + std::to_string(at->number);
}

// The address the instruction after a line will have: how many are sent before it.
long long nextAddress(const std::vector<ListedLine>& listing, std::size_t index)
{
    long long address = 0;
    // Only lines with an address move the count, so for a label after lines addressed 0 and 1 plus
    // a remark, this gives 2.
    for (std::size_t i = 0; i < index; ++i) {
        if (listing[i].address)
            address = *listing[i].address + 1;
    }
    return address;
}

// Turns a listing note into a sentence: an ASCII lowercase first letter becomes uppercase and a
// full stop is added, so "jump beyond …" reads "Jump beyond ….".
std::string sentence(std::string text)
{
    if (!text.empty() && text.front() >= 'a' && text.front() <= 'z')
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text + ".";
}

}  // namespace

std::vector<std::string> lineDetails(const Editor& editor, std::size_t index)
{
    // The listing is built only after this check, so a blank or out-of-range line costs nothing.
    if (index >= editor.list().count() || trimBlanks(editor.list().line(index)).empty())
        return {};
    const std::vector<ListedLine> listing = programListing(editor);
    // The listing has one entry per line of the list, in order, so index is valid here too.
    const ListedLine& listed = listing[index];
    const std::string& line = editor.list().line(index);
    const LabelTable& labels = editor.labels();
    std::vector<std::string> details;
    switch (listed.kind) {
    case ListedKind::Instruction:
        // Every instruction gets a code, even 0; an address is only there for a code above 0.
        if (listed.code) {
            std::string code = "Code word 0x" + hexText(static_cast<unsigned>(*listed.code), 4) + " = "
                + std::to_string(*listed.code) + " in decimal";
            if (listed.address)
                code += ", kept at address " + std::to_string(*listed.address) + " on the board";
            details.push_back(code + ".");
        }
        if (isJumpLine(line) && labels.defines(labelNumber(line))) {
            const long long target = labels.address(labelNumber(line));
            details.push_back("Goes to " + labelName(labelNumber(line)) + ", the instruction at address "
                              + std::to_string(target) + " (" + placeOf(listing, target) + ").");
        }
        break;
    case ListedKind::Label: {
        const double number = labelNumber(line);
        const long long address = nextAddress(listing, index);
        // When the label table puts this label somewhere other than the next instruction here,
        // another line of the same label holds it.
        if (labels.defines(number) && labels.address(number) != address)
            details.push_back("A label; another " + labelName(number) + " line further down takes the jumps to it.");
        else
            details.push_back("A label: the jumps to " + labelName(number) + " go to the instruction at address "
                              + std::to_string(address) + " (" + placeOf(listing, address) + ").");
        details.emplace_back("The board never gets this line.");
        break;
    }
    case ListedKind::Remark:
        if (!listed.code)
            details.emplace_back("A remark: the board never gets it.");
        break;
    }
    for (const ListingNote& note : listed.notes)
        details.push_back(sentence(note.text));
    return details;
}

}  // namespace nubric
