#pragma once

// What the program sets for the whole process, once, at start-up, before any file is written;
// tests that write files call the same function. No other code changes signal dispositions.
//
// SIGXFSZ is ignored: its default action would end the program in the middle of a write that
// passes the file-size limit, before the append can cut back its part-written record; ignored,
// the write fails with EFBIG, the record is taken back and the user is told. This holds even
// over a handler installed before (a test framework's crash handler, say), since that would end
// the process just the same.

namespace runtime {

void installProcessPolicies();

} // namespace runtime
