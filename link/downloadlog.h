#pragma once

#include <cstddef>
#include <string_view>

#include "board/downloadplan.h"
#include "link/textbox.h"

namespace nubric {

// What the box says of a download as it goes: the number of lines once the
// port is open, then the command, then each code word once it went out; or,
// for a plan refused, why nothing went.
class DownloadLog {
public:
    static constexpr std::string_view kJumpError = "JUMP ERROR";

    // Both must outlive the log.
    DownloadLog(TextBox& box, const DownloadPlan& plan) : m_box(box), m_plan(plan) {}

    void opened();
    // The code word numbered sent (from 1) went out.
    void sent(std::size_t sent);
    // The plan's refusal, in the manner of "COM ERROR".
    void refused();

private:
    TextBox& m_box;
    const DownloadPlan& m_plan;
};

}  // namespace nubric
