#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace nubric::test {

// Clicks the button of an op with this text in the box its command reads,
// every other box at its start text; returns the boxes as the click left them.
BoxTexts click(Editor& editor, Op op, std::string_view boxText = {});

// An editor holding these lines, as opening a file of them gives.
Editor editorWith(std::vector<std::string> lines);

// Everything a following edit reads, as text, field by field: the lines,
// WritePos, the instruction count, the label counter, every label address
// that is not 0, and the selection. Two editors in the same state give the
// same text, and a difference shows where they part.
std::string editingState(const Editor& editor);

}  // namespace nubric::test
