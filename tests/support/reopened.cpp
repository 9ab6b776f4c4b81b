#include "support/reopened.h"

#include <set>

#include "editor/labeltable.h"
#include "editor/programline.h"

namespace nubric::test {

Reopened reopened(const std::vector<std::string>& lines)
{
    std::set<std::size_t> defined;
    for (const std::string& line : lines)
        if (const auto label = definedLabel(line))
            defined.insert(*label);

    Reopened back;
    for (std::string line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos)
            continue;
        if (line.ends_with("\n\r"))
            line.resize(line.size() - 2);
        if (isJumpLine(line) && line.size() >= 6) {
            const auto slot = LabelTable::slot(labelNumber(line));
            if ((!slot || !defined.contains(*slot)) && line.substr(4, 2) != "00") {
                line.replace(4, 2, "00");
                back.staleJumps = true;
            }
        }
        back.lines.push_back(std::move(line));
    }
    return back;
}

}  // namespace nubric::test
