#include "cli/console.h"

#include <cerrno>
#include <limits>

#include <QString>

#include <unistd.h>

#include "common/printabletext.h"
#include "files/filenametext.h"

namespace nubric {

namespace {

constexpr std::string_view kProgramName = "nubric: ";
constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();

}  // namespace

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool writeOut(std::string_view text)
{
    return writeAll(STDOUT_FILENO, text);
}

void writeError(std::string_view message)
{
    std::string line(kProgramName);
    line.append(message);
    line += '\n';
    // Nothing more can be said when standard error itself fails.
    static_cast<void>(writeAll(STDERR_FILENO, line));
}

bool outputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

std::string shownLine(std::string_view line)
{
    const QByteArray utf8 = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).toUtf8();
    return printableText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), kUncut);
}

std::string shownText(std::string_view text)
{
    return printableText(text, kUncut);
}

std::string shownFile(std::string_view bytes)
{
    return shownText(shownFileName(bytes).toUtf8().toStdString());
}

}  // namespace nubric
