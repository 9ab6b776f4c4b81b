/*
 * Maps each FaultKind to the lowerCamelCase name that the command line's JSON writes, one case per
 * enumerator; a value outside the enumeration falls through the switch to "unknown".
 */
#include "model/modelfault.h"

namespace nubric {

std::string_view faultName(FaultKind kind)
{
    switch (kind) {
    case FaultKind::UnknownOpcode:
        return "unknownOpcode";
    case FaultKind::DivideByZero:
        return "divideByZero";
    case FaultKind::ReturnWithoutGosub:
        return "returnWithoutGosub";
    case FaultKind::ReturnStackFull:
        return "returnStackFull";
    case FaultKind::JumpPastEnd:
        return "jumpPastEnd";
    case FaultKind::RunPastEnd:
        return "runPastEnd";
    case FaultKind::NoAnswer:
        return "noAnswer";
    case FaultKind::BadAnswer:
        return "badAnswer";
    case FaultKind::BadDownload:
        return "badDownload";
    }
    return "unknown";
}

}  // namespace nubric
