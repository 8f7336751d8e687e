#pragma once

// Qt's PDF writer compresses every page through a buffer of 16 MiB that it makes for the page
// and drops after it. glibc maps a block that large from the system afresh each time (by default
// from 128 KiB up), and the system hands it over zero-filled page by page, again for every page
// of the report. Kept in the heap instead, the block is reused from page to page: blocks up to
// 32 MiB (the most glibc allows) come from the heap, and the heap keeps up to 64 MiB of free
// memory at its top rather than giving it back after each page. For the whole process; set
// before the first page.

namespace runtime {

void keepPageBuffersInTheHeap();

} // namespace runtime
