/*
 * Writes a download's course into the box: the line count and command on open, then each code word
 * as it goes out. A refused plan gets the refusal and its advice instead.
 */
#include "link/downloadlog.h"

#include <string>

#include "common/numtext.h"

namespace nubric {

namespace {

constexpr std::string_view kLogIndent = "    ";

}  // namespace

void DownloadLog::opened()
{
    // An empty reason clears any reason left from an earlier download.
    m_box.showReason("");
    m_box.setText(std::to_string(m_plan.lineCount));
    if (m_plan.lineCount > 0)
        m_box.setText(std::string(kLogIndent) + m_plan.command);
}

void DownloadLog::sent(std::size_t sent)
{
    // Counts outside 1 to the plan's word count are ignored.
    if (sent >= 1 && sent <= m_plan.codeWords.size())
        m_box.append(numText(m_plan.codeWords[sent - 1]));
}

void DownloadLog::refused()
{
    if (!m_plan.refusal)
        return;
    m_box.setText(std::string(kJumpError) + ": " + farJumpText(*m_plan.refusal));
    m_box.showReason(farJumpAdvice(*m_plan.refusal));
}

}  // namespace nubric
