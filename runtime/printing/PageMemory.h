#pragma once

// Qt's PDF writer builds each page in a buffer of several megabytes and drops it after the page.
// Left to its defaults, glibc hands that memory back to the system after one page and asks for
// it again for the next, and the system zero-fills it anew each time. Kept in the heap, the
// buffer is reused from page to page: blocks of up to 32 MiB (the most glibc allows on a 64-bit
// system) come from the heap, and up to 64 MiB may stay free at its top. For the whole process,
// with glibc's own adjustment of both limits turned off; set once, at start-up.

namespace runtime {

void keepPageBuffersInTheHeap();

} // namespace runtime
