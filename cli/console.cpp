/*
 * Routes the command line's output: results go to standard output through writeOut, and messages
 * and progress go to standard error, all by writeAll, which loops until every byte is written.
 * File-scope state keeps the first errno of a failed standard-output write, whether output was
 * tried, and the last error message, for the caller to read at the end. The shown helpers make
 * program lines, outside text and file names printable UTF-8 with no length limit.
 */
#include "cli/console.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <QString>

#include <unistd.h>

#include "common/printabletext.h"
#include "files/filenametext.h"

namespace nubric {

namespace {

constexpr std::string_view kProgramName = "nubric: ";
// Passed as printableText's limit: no text is longer than the largest size_t, so none is cut.
constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();

// Written by the main thread only, read at the end.
std::atomic<int> g_outputFailure{0};
bool g_outputWritten = false;
std::string g_lastError;

}  // namespace

bool writeAll(int fd, std::string_view text)
{
    // write may take only part of the text; the loop goes on from where it stopped, and after
    // EINTR it retries the same bytes.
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
    g_outputWritten = true;
    if (g_outputFailure.load() != 0)
        return false;
    if (writeAll(STDOUT_FILENO, text))
        return true;
    // Falls back to EIO where errno reads 0, because a stored 0 would read as no failure.
    g_outputFailure.store(errno != 0 ? errno : EIO);
    return false;
}

std::optional<int> outputFailure()
{
    const int failure = g_outputFailure.load();
    return failure != 0 ? std::optional<int>(failure) : std::nullopt;
}

bool outputWritten()
{
    return g_outputWritten;
}

std::string lastError()
{
    return g_lastError;
}

void writeError(std::string_view message)
{
    g_lastError = message;
    std::string line(kProgramName);
    line.append(message);
    line += '\n';
    // Nothing more can be said when standard error itself fails.
    static_cast<void>(writeAll(STDERR_FILENO, line));
}

void writeProgress(std::string_view text)
{
    // Progress that cannot be drawn is no reason to stop.
    static_cast<void>(writeAll(STDERR_FILENO, text));
}

bool outputIsTerminal()
{
    return ::isatty(STDOUT_FILENO) == 1;
}

bool progressShown()
{
    const char* terminal = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && terminal != nullptr && *terminal != '\0'
        && std::string_view(terminal) != "dumb";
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
