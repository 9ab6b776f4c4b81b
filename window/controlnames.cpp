/*
 * Finds a grid control's object name by scanning the control table for the first control of the
 * right kind with that op or box.
 */
#include "window/controlnames.h"

#include <stdexcept>

#include "window/controltable.h"

namespace nubric {

std::string_view buttonName(Op op)
{
    for (const Control& control : controlTable()) {
        if (control.kind == ControlKind::CommandButton && control.op == op)
            return control.name;
    }
    // An op without a command button throws, where a box without one gives an empty name.
    throw std::logic_error("buttonName: no button for an op");
}

std::string_view boxName(Box box)
{
    for (const Control& control : controlTable()) {
        if (control.kind == ControlKind::NumberBox && control.box == box)
            return control.name;
    }
    return {};
}

}  // namespace nubric
