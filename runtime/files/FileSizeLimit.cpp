/*
 * Ignores SIGXFSZ so that a write past the file-size limit fails with EFBIG.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace runtime {

void failWritesPastTheFileSizeLimit()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace runtime
