#pragma once

// The system calls whose failure decides what an append promises: a write that stops short, a
// sync that fails, a cut-back that cannot be made. They are called through this table so that
// a test can make any of them fail with the errno of its choice (a full disk, a failing sync)
// on a real file, and see what the user would see. The program never changes the table.

#include <sys/types.h>

namespace runtime {

struct SystemCalls {
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*ftruncate)(int fd, off_t size);
};

SystemCalls& systemCalls();

} // namespace runtime
