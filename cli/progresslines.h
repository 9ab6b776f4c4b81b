#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace nubric {

// Live lines on the terminal of standard error, one per board, redrawn in
// place; when they would not fit the terminal's height, one line sums them
// up instead. Only for where progressShown() holds.
class ProgressLines {
public:
    // Lines for that many boards.
    explicit ProgressLines(std::size_t count);

    // Shows these lines (one per board, cut to the terminal's width) and the
    // summary used instead when they do not fit.
    void show(const std::vector<std::string>& lines, const std::string& summary);
    // Takes away what is shown, leaving the cursor where its first line was:
    // for results written in its place.
    void clear();

private:
    void draw(const std::vector<std::string>& lines);

    std::size_t m_columns;
    bool m_summing;
    std::size_t m_shown = 0;  // lines drawn so far, to go back over
};

}  // namespace nubric
