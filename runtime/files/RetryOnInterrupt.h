#pragma once

// The retry every slow system call needs when a signal interrupts it: the call is made again
// while it fails with EINTR. Nothing here decides what another failure means; the callers do.

#include <cerrno>

namespace runtime {

template <typename Call>
auto retryOnInterrupt(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace runtime
