#pragma once

#include <map>

#include "editor/boxtexts.h"

class QLineEdit;

namespace nubric {

// The grid's number boxes and the remark box as the editor reads and sets
// them: each box's text as BoxTexts holds it, one byte a character.
class NumberBoxes {
public:
    // The box shows that box's text from now on; it must outlive this.
    void add(Box box, QLineEdit& widget);

    BoxTexts texts() const;
    // Only the boxes whose text changed are set: the others keep their
    // cursor and their own undo.
    void show(const BoxTexts& boxes);

private:
    std::map<Box, QLineEdit*> m_widgets;
};

}  // namespace nubric
