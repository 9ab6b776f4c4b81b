/*
 * Maps each ModelSpeed to the factor tick multiplies clock seconds by and to the name shown for
 * it; Fastest gets factor 0, which tick takes as no time limit.
 */
#include "session/modelspeed.h"

namespace nubric {

double speedFactor(ModelSpeed speed)
{
    switch (speed) {
    case ModelSpeed::Real:
        return 1;
    case ModelSpeed::Ten:
        return 10;
    case ModelSpeed::Hundred:
        return 100;
    case ModelSpeed::Fastest:
        break;
    }
    return 0;
}

std::string_view speedName(ModelSpeed speed)
{
    switch (speed) {
    case ModelSpeed::Real:
        return "1\u00D7";
    case ModelSpeed::Ten:
        return "10\u00D7";
    case ModelSpeed::Hundred:
        return "100\u00D7";
    case ModelSpeed::Fastest:
        break;
    }
    return "As fast as it goes";
}

}  // namespace nubric
