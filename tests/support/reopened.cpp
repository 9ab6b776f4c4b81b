/*
 * Copies each line except those made of blanks only, the empty line included, and cuts a trailing
 * "\n\r" from any line that ends in it.
 */
#include "support/reopened.h"

namespace nubric::test {

Reopened reopened(const std::vector<std::string>& lines)
{
    Reopened back;
    for (std::string line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        if (line.ends_with("\n\r"))
            line.resize(line.size() - 2);
        back.lines.push_back(std::move(line));
    }
    return back;
}

}  // namespace nubric::test
