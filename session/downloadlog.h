#pragma once

#include <cstddef>
#include <string_view>

#include "board/downloadplan.h"
#include "link/terminal.h"
#include "session/textbox.h"

namespace nubric {

// What the box says of a download as it goes: the number of lines once the
// port is open, then the command, then each code word once it went out; or,
// for a plan refused, why nothing went. Written into the terminal's text,
// which the box shows; the reason beside it goes to the box.
class DownloadLog {
public:
    static constexpr std::string_view kJumpError = "JUMP ERROR";

    // All three must outlive the log.
    DownloadLog(Terminal& text, TextBox& box, const DownloadPlan& plan) : m_text(text), m_box(box), m_plan(plan) {}

    void opened();
    // The code word numbered sent (from 1) went out.
    void sent(std::size_t sent);
    // The plan's refusal, in the manner of "COM ERROR".
    void refused();

private:
    Terminal& m_text;
    TextBox& m_box;
    const DownloadPlan& m_plan;
};

}  // namespace nubric
