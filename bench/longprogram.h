#pragma once

// What the editing benchmarks edit: a long program, and the step that is
// undone and redone on it. Whatever edits as the editor does (the editor, or
// the document with the list the window shows it in) takes the step.

#include <cstddef>
#include <string>
#include <vector>

#include "editor/boxtexts.h"
#include "editor/commandtable.h"

namespace nubric::bench {

// A program of labels, jumps to them and plain instructions, one in four each.
inline std::vector<std::string> longProgram(std::size_t lines)
{
    std::vector<std::string> program;
    program.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const std::string label = std::to_string(1 + (i / 4) % 90);
        switch (i % 4) {
        case 0: program.push_back("              L" + label + ":"); break;
        case 1: program.push_back("0x0101  A = 1\n\r"); break;
        case 2: program.push_back("0x2000  Goto L" + label + ":"); break;
        default: program.push_back("0x4A00  Nop "); break;
        }
    }
    return program;
}

// The step undone: an overwrite in the middle; a line stored into a gap at
// the top, which moves every label and so rewrites every jump; New.
enum class Undone { Overwrite, StoreIntoGap, New };

template <class Editing>
void takeStep(Editing& editing, Undone step, std::size_t lines, BoxTexts& boxes)
{
    const Command& nop = command(Op::Nop);
    switch (step) {
    case Undone::Overwrite:
        editing.select(lines / 2 + 1);
        editing.click(nop, boxes);
        break;
    case Undone::StoreIntoGap:
        editing.select(0);
        editing.insert();
        editing.click(nop, boxes);
        break;
    case Undone::New:
        editing.newProgram(boxes);
        break;
    }
}

}  // namespace nubric::bench
