/*
 * Puts a blank before non-negative numbers; to_string already writes the minus.
 */
#include "common/numtext.h"

namespace nubric {

std::string numText(long long value)
{
    std::string digits = std::to_string(value);
    if (value < 0)
        return digits;
    return ' ' + digits;
}

}  // namespace nubric
