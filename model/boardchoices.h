#pragma once

#include <string>
#include <vector>

namespace nubric {

// What the board model chose for the board as a whole where the instruction
// texts leave it open, a sentence or two each, single-byte like the
// instruction texts. The choices for single instructions are with their
// effects (effectText).
const std::vector<std::string>& boardChoices();

// docs/board-model.md's table in Markdown: a header, then one row per
// instruction in the command table's order: its caption, opcode, what it
// does and the choice made for it, marked as one. UTF-8.
std::string instructionsMarkdown();
// The board's choices as a Markdown list, each marked as a choice. UTF-8.
std::string boardChoicesMarkdown();

}  // namespace nubric
