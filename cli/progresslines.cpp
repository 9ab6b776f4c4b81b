#include "cli/progresslines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/console.h"

namespace nubric {

namespace {

// A terminal that does not say its size is taken as the classic one.
constexpr std::size_t kDefaultColumns = 80;
constexpr std::size_t kDefaultRows = 24;
constexpr std::string_view kClearLine = "\r\x1b[2K";
constexpr std::string_view kClearBelow = "\x1b[J";

std::string upOver(std::size_t lines)
{
    return lines > 0 ? "\x1b[" + std::to_string(lines) + "A" : std::string();
}

// The text cut to fit in that many columns, one per UTF-8 character.
std::string fitted(const std::string& text, std::size_t columns)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++characters > columns)
            return text.substr(0, i);
    }
    return text;
}

}  // namespace

ProgressLines::ProgressLines(std::size_t count)
{
    winsize size{};
    const bool known = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    const std::size_t rows = known ? size.ws_row : kDefaultRows;
    // One column spare: a line that fills the width makes some terminals wrap.
    m_columns = (known ? size.ws_col : kDefaultColumns) - 1;
    m_summing = count + 1 > rows;
}

void ProgressLines::show(const std::vector<std::string>& lines, const std::string& summary)
{
    if (m_summing)
        draw({fitted(summary, m_columns)});
    else {
        std::vector<std::string> cut;
        for (const std::string& line : lines)
            cut.push_back(fitted(line, m_columns));
        draw(cut);
    }
}

void ProgressLines::clear()
{
    if (m_shown == 0)
        return;
    writeProgress(upOver(m_shown) + "\r" + std::string(kClearBelow));
    m_shown = 0;
}

void ProgressLines::draw(const std::vector<std::string>& lines)
{
    // Back to the first line drawn before, then each line cleared as it is drawn again.
    std::string text = upOver(m_shown);
    for (const std::string& line : lines)
        text += std::string(kClearLine) + line + "\n";
    m_shown = lines.size();
    writeProgress(text);
}

}  // namespace nubric
