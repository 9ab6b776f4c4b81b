/*
 * Builds the board model's documentation text: the fixed list of board-wide choices, a Markdown
 * table of the instructions and a Markdown list of the choices. The instruction texts and these
 * choices are held as single-byte text, and each Markdown builder passes every piece through utf8
 * just before appending it. The table rows come from commandTable in its order, each joined with
 * the effect text that effectText gives for its effect. The numbers in the choices come from
 * BoardModel and DownloadReceiver constants, so the text follows those settings.
 */
#include "model/boardchoices.h"

#include <chrono>

#include "common/hextext.h"
#include "editor/commandtable.h"
#include "model/boardmodel.h"

namespace nubric {

namespace {

constexpr std::string_view kChoiceMark = "*Choice:* ";

// The instruction texts are single-byte; the document is UTF-8.
std::string utf8(std::string_view latin1)
{
    // Each byte below 0x80 is copied unchanged, and every other byte becomes two bytes. For
    // example, 0xE9 becomes 0xC3 (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
    std::string out;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6U));
            out += static_cast<char>(0x80 | (byte & 0x3FU));
        }
    }
    return out;
}

std::string microseconds(SimTime time)
{
    // The whole-microsecond count is truncated by duration_cast. The unit suffix is left
    // single-byte like the rest of the choices, and utf8 widens it only when the Markdown is
    // built.
    return std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(time).count()) + " \xB5s";
}

}  // namespace

const std::vector<std::string>& boardChoices()
{
    // Built once, on first call, as a function-local static. Every later call returns the same
    // vector, so the constants are read only once.
    static const std::vector<std::string> kChoices{
        "Every instruction takes " + microseconds(BoardModel::kDefaultInstructionTime)
            + " of simulated time, a setting from " + microseconds(BoardModel::kMinInstructionTime) + " to "
            + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(BoardModel::kMaxInstructionTime).count())
            + " s (--instruction-time on the command line); delays and Print A take theirs on top. The clock is "
              "simulated, never the wall clock, and stands still while Input A waits.",
        "A program starts (a download with Run, or a reset that runs the stored program) with A, B, C, D, Pout, "
        "Pdir, Pullup, Pulldown, PWM1, PWM2, the data memory and the return stack all 0, and the clock at 0. The "
        "input pins and AD0 to AD2 keep what they are set to.",
        "Run (\"p\") runs the program at once. EEPROM (\"e\") stores it and runs nothing; a reset runs the program "
        "stored, and with none stored the model waits for a download. A download stops whatever ran as soon as its "
        "letter comes.",
        "Every byte of a download is checked: the letter, a blank and the count, then each code word after a "
        "blank, all in decimal, the last one ending when the line goes quiet. A count above "
            + std::to_string(BoardModel::kMaxInstructions)
            + " (the board's addresses are one byte), a code word above "
            + std::to_string(DownloadReceiver::kMaxCodeWord)
            + ", a byte where a blank or a digit belongs, or more code words than counted stops the model, "
              "saying what came where.",
        "Bytes other than a download's wait for Input A while a program runs, in the order they came; while no "
        "program runs they are dropped.",
        "Running past the last instruction without End, or a jump to a label at or past the end of the program, "
        "stops the model: what the board runs there is unknown.",
        "A code word whose opcode the instruction table does not know is taken by a download like any other and "
        "stops the model when it comes to run, saying its address and value.",
        "Where the model stops, it stands at the instruction that could not run and says where and why; it never "
        "guesses.",
    };
    return kChoices;
}

std::string instructionsMarkdown()
{
    std::string table = "| Caption | Opcode | Does | Choice |\n|---|---|---|---|\n";
    // Rows that are not instructions are skipped. The opcode is written as two hex digits behind
    // 0x.
    for (const Command& row : commandTable()) {
        if (!row.isInstruction())
            continue;
        const EffectText& text = effectText(row.effect);
        table += "| \"" + utf8(row.caption) + "\" | 0x" + hexText(row.opcode(), 2) + " | " + utf8(text.does) + " | ";
        // An instruction with no choice text still gets its fourth cell, left empty, so every row
        // keeps four columns.
        if (!text.choice.empty())
            table += std::string(kChoiceMark) + utf8(text.choice);
        table += " |\n";
    }
    return table;
}

std::string boardChoicesMarkdown()
{
    std::string list;
    // Each choice becomes one bullet line starting with the same mark the table uses.
    for (const std::string& choice : boardChoices())
        list += "- " + std::string(kChoiceMark) + utf8(choice) + "\n";
    return list;
}

}  // namespace nubric
