/*
 * Lowers the soft file size limit for the object's life and ignores SIGXFSZ, so an oversize write
 * fails instead of ending the process; the destructor restores both.
 */
#include "support/filesizelimit.h"

namespace nubric::test {

FileSizeLimit::FileSizeLimit(std::size_t bytes) : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

}  // namespace nubric::test
