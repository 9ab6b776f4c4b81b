/*
 * Decides whether a recorded edit step is kept: any line or box change, or any state field except
 * the selection, counts.
 */
#include "editor/editstep.h"

namespace nubric {

bool EditStep::changesProgram() const
{
    return !lines.empty() || !boxes.empty() || before.writePos != after.writePos
        || before.instrCount != after.instrCount || before.labelNo != after.labelNo
        || before.labels != after.labels;
}

}  // namespace nubric
