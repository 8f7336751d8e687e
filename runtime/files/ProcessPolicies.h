#pragma once

// What the program sets for the whole process, once, at start-up, before any file is written;
// tests that write files call the same function. No other code changes signal dispositions.
//
// SIGXFSZ is ignored: its default action would end the program in the middle of a write that
// passes the file-size limit, before the append can cut back its part-written record; ignored,
// the write fails with EFBIG, the record is taken back and the user is told. This holds even
// over a handler installed before (a test framework's crash handler, say), since that would end
// the process just the same.
//
// Freed memory is kept for reuse, up to 64 MB, rather than handed back to the system at once:
// the PDF writer takes and frees its buffers again for every page of a report, and the page
// faults of taking them afresh each time cost about a fifth of a long report's time. Memory
// still goes back to the system past that amount, so the program's peak is unchanged.

namespace runtime {

void installProcessPolicies();

} // namespace runtime
