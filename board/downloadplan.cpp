#include "board/downloadplan.h"

#include "common/hextext.h"
#include "common/numtext.h"

namespace nubric {

namespace {

constexpr std::size_t kCodeStart = 2;
constexpr std::size_t kCodeDigits = 4;

}  // namespace

int lineCode(std::string_view line)
{
    // Short lines give what they have: "0bc" is the code 0xBC.
    std::string_view field = line.substr(0, kCodeStart + kCodeDigits);
    field = field.substr(field.size() > kCodeDigits ? field.size() - kCodeDigits : 0);
    if (field == "    ")
        return 0;
    if (field.empty())
        return 0;
    int code = 0;
    for (const char c : field) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return 0;
        code = code * 16 + digit;
    }
    return code;
}

DownloadPlan planDownload(Destination destination, const Editor& editor)
{
    DownloadPlan plan;
    // A wrong address would send the board astray: better nothing at all.
    plan.refusal = editor.farJump();
    const ProgramList& list = editor.list();
    plan.lineCount = list.count();
    for (const std::string& line : list.lines()) {
        const int code = lineCode(line);
        if (code > 0)
            plan.codeWords.push_back(code);
    }
    plan.command = static_cast<char>(destination) + numText(static_cast<long long>(plan.codeWords.size()));
    // A lone line without a code is the empty program of a fresh start: nothing to send.
    plan.sends = !plan.refusal && plan.lineCount > 0 && !(plan.lineCount == 1 && plan.codeWords.empty());
    return plan;
}

std::string streamText(const DownloadPlan& plan)
{
    std::string stream = plan.command;
    for (const int code : plan.codeWords)
        stream += numText(code);
    return stream;
}

std::string farJumpText(const FarJump& jump)
{
    return "line " + std::to_string(jump.line + 1) + " jumps to L" + std::to_string(jump.label)
        + ": at address " + std::to_string(jump.address) + ", beyond " + std::to_string(kMaxJumpAddress);
}

std::string farJumpAdvice(const FarJump& jump)
{
    return "a jump reaches addresses up to " + std::to_string(kMaxJumpAddress) + " only; label L"
        + std::to_string(jump.label) + ": lies at " + std::to_string(jump.address)
        + ": move it nearer the start or shorten the program; nothing was sent";
}

}  // namespace nubric
