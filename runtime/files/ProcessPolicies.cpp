/*
 * Ignores SIGXFSZ, replacing any handler set before, then raises glibc malloc's mmap, trim and
 * top-pad thresholds to 32, 64 and 16 MB.
 */
#include "ProcessPolicies.h"

#include <csignal>
#include <malloc.h>

namespace runtime {

void installProcessPolicies()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
}

} // namespace runtime
