#include "support/editing.h"

namespace nubric::test {

BoxTexts click(Editor& editor, Op op, std::string_view boxText)
{
    const Command& clicked = command(op);
    BoxTexts boxes;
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

}  // namespace nubric::test
