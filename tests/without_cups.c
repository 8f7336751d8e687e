/* Preloaded into a program (LD_PRELOAD) to make it run as on a computer without CUPS's library,
 * with no root rights: opening libcups fails as the dynamic loader fails for a library that is
 * not installed, with the words glibc's loader uses then. Every other library opens as ever. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static __thread char missing[256];

void* dlopen(const char* file, int mode)
{
    static void* (*realOpen)(const char*, int);
    if (!realOpen)
        realOpen = (void* (*)(const char*, int))dlsym(RTLD_NEXT, "dlopen");
    const char* name = file ? strrchr(file, '/') : NULL;
    name = name ? name + 1 : file;
    if (name && strncmp(name, "libcups.", 8) == 0) {
        snprintf(missing, sizeof missing,
                 "%s: cannot open shared object file: No such file or directory", file);
        return NULL;
    }
    return realOpen(file, mode);
}

char* dlerror(void)
{
    static char* (*realError)(void);
    if (!realError)
        realError = (char* (*)(void))dlsym(RTLD_NEXT, "dlerror");
    if (missing[0]) {
        static __thread char said[256];
        strcpy(said, missing);
        missing[0] = '\0';
        return said;
    }
    return realError();
}
