/*
 * Starts out holding the real write, fsync and ftruncate.
 */
#include "SystemCalls.h"

#include <unistd.h>

namespace runtime {

SystemCalls& systemCalls()
{
    static SystemCalls calls{::write, ::fsync, ::ftruncate};
    return calls;
}

} // namespace runtime
