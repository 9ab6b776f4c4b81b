/*
 * Explains how a click will read the text in a command's box when that differs from the text's
 * plain decimal reading. Constant commands take the number rule's note. Jumps are checked against
 * the label number that their built line carries. The other kinds get no note.
 */
#include "editor/boxreading.h"

#include "common/leadingvalue.h"
#include "common/numberreading.h"
#include "common/textlines.h"
#include "editor/labeltable.h"
#include "editor/linebuilder.h"
#include "editor/programline.h"

namespace nubric {

namespace {

// A jump goes to the label its stored line names, read from the line's end,
// whatever the number rule makes of the box.
std::optional<std::string> jumpNote(const Command& command, std::string_view boxText)
{
    // The line is built as a click would build it, using an empty label table, and its label
    // number is read back, so the note follows what the stored line will say.
    const double target = labelNumber(instructionLine(command, boxText, LabelTable{}));
    // A box that plainly reads as that same number needs no note, for example "5" for a jump to
    // L5.
    if (const std::optional<double> plain = plainDecimal(boxText); plain && *plain == target)
        return std::nullopt;
    const std::optional<std::size_t> slot = LabelTable::slot(target);
    const std::string jump = std::string(trimBlanks(command.lineText)) + quotedInNote(boxText) + ":";
    // The slot is absent when the target falls outside the label table; the note then adds the
    // range of label numbers.
    const std::string where = slot ? "L" + std::to_string(*slot) + ":" : "no label";
    return jump + " goes to " + where
        + ", as a jump reads its label number from the last two characters before its \":\""
        + (slot ? "" : ", and labels are numbered from 0 to 90");
}

}  // namespace

std::optional<std::string> boxReadingNote(const Command& command, std::string_view boxText)
{
    switch (command.kind) {
    case CommandKind::Constant:
        return numberReadingNote(boxText);
    case CommandKind::Jump:
        return jumpNote(command, boxText);
    case CommandKind::Fixed:
    case CommandKind::Label:
    case CommandKind::Remark:
        break;
    }
    return std::nullopt;
}

}  // namespace nubric
