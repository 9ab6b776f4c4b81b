/*
 * Drives an Editor as a user would, by a click with one box's text or a load of lines, and prints
 * its state as text so two states can be compared.
 */
#include "support/editing.h"

#include <cstdio>

namespace nubric::test {

BoxTexts click(Editor& editor, Op op, std::string_view boxText)
{
    const Command& clicked = command(op);
    BoxTexts boxes;
    // Only the clicked command's box is set; every other box keeps the text a fresh BoxTexts gives
    // it.
    boxes.set(clicked.box, std::string(boxText));
    editor.click(clicked, boxes);
    return boxes;
}

Editor editorWith(std::vector<std::string> lines)
{
    Editor editor;
    BoxTexts boxes;
    editor.load(std::move(lines), boxes);
    return editor;
}

std::string editingState(const Editor& editor)
{
    std::string text = "lines:\n";
    for (const std::string& line : editor.list().lines()) {
        text += "  \"";
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            // Printable ASCII stays as it is, while a backslash and any other byte become \xHH: a
            // tab reads \x09 and a backslash reads \x5C, so no escape can be mistaken for plain
            // text.
            if (byte >= 0x20 && byte < 0x7F && c != '\\') {
                text += c;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                text += escaped;
            }
        }
        text += "\"\n";
    }
    text += "writePos " + std::to_string(editor.writePos()) + ", instrCount "
        + std::to_string(editor.instrCount()) + ", labelNo " + std::to_string(editor.labelNo())
        + ", selection " + (editor.selection() ? std::to_string(*editor.selection()) : "none")
        + "\nlabel addresses:";
    for (int label = 0; label < LabelTable::kLabelCount; ++label) {
        // Addresses of 0 are left out, so only labels that have an address appear, in label order.
        if (const long long address = editor.labels().address(label); address != 0)
            text += " L" + std::to_string(label) + "=" + std::to_string(address);
    }
    return text + "\n";
}

}  // namespace nubric::test
