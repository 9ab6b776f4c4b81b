/*
 * Turns a download's steps into terminal text and a box reason, each read from the plan it holds
 * by reference.
 */
#include "session/downloadlog.h"

#include <string>

#include "common/numtext.h"

namespace nubric {

namespace {

constexpr std::string_view kLogIndent = "    ";

}  // namespace

void DownloadLog::opened()
{
    m_box.showReason("");
    m_text.setText(std::to_string(m_plan.lineCount));
    if (m_plan.lineCount > 0)
        m_text.setText(std::string(kLogIndent) + m_plan.command);
}

void DownloadLog::sent(std::size_t sent)
{
    // Numbers count from 1: sent = 1 appends code word 0, and 0 or a number past the plan's words
    // appends nothing.
    if (sent >= 1 && sent <= m_plan.codeWords.size())
        m_text.appendText(numText(m_plan.codeWords[sent - 1]));
}

void DownloadLog::refused()
{
    if (!m_plan.refusal)
        return;
    m_text.setText(std::string(kJumpError) + ": " + farJumpText(*m_plan.refusal));
    m_box.showReason(farJumpAdvice(*m_plan.refusal));
}

}  // namespace nubric
