#pragma once

// The system calls whose failure decides what an append promises: a write that stops short, a
// sync that fails, a cut-back that cannot be made. They are called through this table so that
// any of them can be made to fail with an errno of one's choice (a full disk, a failing sync)
// on a real file, showing what the user would see then. The program never changes the table.

#include <sys/types.h>

namespace runtime {

struct SystemCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
};

SystemCalls& systemCalls();

} // namespace runtime
