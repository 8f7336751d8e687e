/* Preloaded into a program (LD_PRELOAD) to make the disk look full to it, with no root rights:
 * writes to regular files succeed for VANTELLE_DISK_ROOM bytes in all, then stop short and fail
 * with ENOSPC, as on a disk that fills up in the middle of a record. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t write(int fd, const void* buffer, size_t count)
{
    static ssize_t (*realWrite)(int, const void*, size_t);
    static long room = -1;
    if (!realWrite) {
        realWrite = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
        const char* setting = getenv("VANTELLE_DISK_ROOM");
        room = setting ? atol(setting) : -1;
    }
    struct stat info;
    if (room < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return realWrite(fd, buffer, count);
    if (room == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t allowed = count < (size_t)room ? count : (size_t)room;
    const ssize_t written = realWrite(fd, buffer, allowed);
    if (written > 0)
        room -= written;
    return written;
}
