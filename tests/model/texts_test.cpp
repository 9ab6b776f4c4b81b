// What the model tells a person: each instruction's meaning and choice, the
// board's choices, and docs/board-model.md, which shows them all.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/commandtable.h"
#include "model/boardchoices.h"
#include "model/boardmodel.h"

using namespace nubric;

namespace {

std::string document()
{
    // The file is read as raw bytes. If it cannot be opened, nothing is copied and the result is
    // empty, which the ASSERT_FALSE in the document test catches.
    std::ifstream file(std::filesystem::path(NUBRIC_DOCS_DIR) / "board-model.md", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool sentences(std::string_view text)
{
    // The check only asks for non-empty text that ends in a period and does not start with a
    // space. For example " Reads." and "Reads" both fail.
    return !text.empty() && text.back() == '.' && text.front() != ' ';
}

}  // namespace

TEST(ModelTexts, EveryInstructionSaysWhatItDoesAndEveryChoiceIsASentence)
{
    for (const Command& row : commandTable()) {
        // Rows that are not instructions have no effect text and are passed over.
        if (!row.isInstruction())
            continue;
        SCOPED_TRACE(row.caption);
        const EffectText& text = effectText(row.effect);
        // The text found for an effect must name that same effect, so a shifted entry in the
        // effect table shows up.
        EXPECT_EQ(text.effect, row.effect);
        EXPECT_TRUE(sentences(text.does)) << text.does;
        // A choice may be left empty, but once written it must read as a sentence.
        EXPECT_TRUE(text.choice.empty() || sentences(text.choice)) << text.choice;
    }
    for (const std::string& choice : boardChoices())
        EXPECT_TRUE(sentences(choice)) << choice;
    // The numbers the texts give are the model's.
    EXPECT_NE(effectText(Effect::Call).choice.find(std::to_string(kReturnStackDepth) + " addresses"),
              std::string::npos);
    EXPECT_NE(effectText(Effect::ReadMemory).choice.find(std::to_string(kDataMemorySize) + " bytes"),
              std::string::npos);
    EXPECT_NE(boardChoices().front().find("10 \xB5s"), std::string::npos);
}

TEST(ModelTexts, TheDocumentShowsTheTableAndTheChoicesAsTheyStand)
{
    const std::string text = document();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.find(instructionsMarkdown()), std::string::npos)
        << "docs/board-model.md should hold this table:\n" << instructionsMarkdown();
    EXPECT_NE(text.find(boardChoicesMarkdown()), std::string::npos)
        << "docs/board-model.md should hold this list:\n" << boardChoicesMarkdown();
    // The table's rows are there once: nothing else in the document reads as one.
    std::size_t rows = 0;
    // Each table row starts a line with `| "`. Searching again from at + 1 counts every such line,
    // so a second copy of the table, or any other line shaped like a row, makes the count differ
    // from the number of instructions.
    for (std::size_t at = text.find("\n| \""); at != std::string::npos; at = text.find("\n| \"", at + 1))
        ++rows;
    std::size_t instructions = 0;
    for (const Command& row : commandTable())
        instructions += row.isInstruction() ? 1 : 0;
    EXPECT_EQ(rows, instructions);
}
