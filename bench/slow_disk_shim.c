// Preloaded by bench/slow_disk.sh: every fsync and fdatasync takes SLOW_DISK_MS milliseconds more
// (default 30), as on a phone's flash or a spinning disk, so the bench sees which frames wait for
// the disk.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void slow(void) {
    const char* ms = getenv("SLOW_DISK_MS");
    long d = ms ? atol(ms) : 30;
    struct timespec t = {d / 1000, (d % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

int fsync(int fd) {
    static int (*next)(int);
    if (!next) next = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    slow();
    return next(fd);
}

int fdatasync(int fd) {
    static int (*next)(int);
    if (!next) next = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    slow();
    return next(fd);
}
