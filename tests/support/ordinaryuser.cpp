/*
 * Forks a child that, when running as root, drops to the group and user named by the constants.
 * The child runs the work and writes its text into a pipe, which the parent reads to end of file
 * before reaping the child.
 */
#include "support/ordinaryuser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nubric::test {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

std::string asOrdinaryUser(const std::function<std::string()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return "fork failed";
    }
    if (child == 0) {
        ::close(channel[0]);
        // Groups first: once the user changes, the child may no longer drop root's groups.
        if (::geteuid() == 0
            && (::setgroups(1, &kNoGroup) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(2);
        const std::string result = work();
        const char* data = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t written = ::write(channel[1], data, left);
            // A failed write ends the child with status 3, and the parent keeps whatever was
            // written up to that point.
            if (written <= 0)
                ::_exit(3);
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    // The parent's write end is closed above, so read returns 0 once the child's copy closes at
    // exit.
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

}  // namespace nubric::test
