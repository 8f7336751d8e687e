#pragma once

// A write past the file-size limit (ulimit -f) fails with EFBIG instead of ending the program:
// SIGXFSZ's default action would end it in the middle of the write, before the append can cut
// back its part-written record; ignored, the write fails, the record is taken back and the user
// is told. Set once for the whole process, at start-up, before any file is written; it holds
// even over a handler installed before (a crash handler, say), since that would
// end the process just the same. No other code changes signal dispositions.

namespace runtime {

void failWritesPastTheFileSizeLimit();

} // namespace runtime
