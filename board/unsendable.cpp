/*
 * Decides whether a program may be sent at all: a refusal in the download plan is reported first,
 * and otherwise the first instruction the listing flags as beyond the board's addresses stops it,
 * with advice built from the plan's count of code words.
 */
#include "board/unsendable.h"

#include <string>

#include "board/programlisting.h"
#include "editor/labelresolution.h"

namespace nubric {

std::optional<Unsendable> unsendable(const Editor& editor, const DownloadPlan& plan)
{
    if (plan.refusal)
        return Unsendable{farJumpText(*plan.refusal), farJumpAdvice(*plan.refusal)};
    for (const ListedLine& line : programListing(editor)) {
        for (const ListingNote& note : line.notes) {
            if (note.flag != ListingFlag::BeyondAddresses)
                continue;
            // One past the highest address a jump can name, the number of code words the board
            // holds.
            const std::string fit = std::to_string(kMaxJumpAddress + 1);
            return Unsendable{"line " + std::to_string(line.number) + ": " + note.text,
                              "the program has " + std::to_string(plan.codeWords.size())
                                  + " instructions and the board takes " + fit + ": shorten it to " + fit
                                  + "; nothing was sent"};
        }
    }
    return std::nullopt;
}

}  // namespace nubric
