/*
 * Sets glibc malloc thresholds so page-sized buffers stay in the heap.
 */
#include "PageMemory.h"

#include <malloc.h>

namespace runtime {

void keepPageBuffersInTheHeap()
{
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
}

} // namespace runtime
