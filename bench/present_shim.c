// Preloaded into a program under test by bench/window_cost.sh (LD_PRELOAD), so that the game and
// the bare programs are watched the same way, without any help from them: every picture a program
// sends to the X server (Xlib's or XCB's put-image, plain or through shared memory: SDL's software
// window and Mesa's software GL both present this way) is counted with its pixels, and the first
// one is stamped with the wall clock.
//
// The counts live in the file named by PRESENT_SHIM_FILE, mapped shared, so the bench reads them
// while the program runs and no present costs a system call (each program that the chain of
// execs reaches starts them anew: the last one, the program under test, is what they count):
//   first_ns (CLOCK_REALTIME of the first present), presents, pixels (all as uint64).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

struct Counts {
    volatile uint64_t first_ns, presents, pixels;
};
static struct Counts* counts;

__attribute__((constructor)) static void open_counts(void) {
    const char* path = getenv("PRESENT_SHIM_FILE");
    if (!path || !*path) return;
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, 4096) == 0) {
        void* p = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counts = p;
    }
    close(fd);
}

static void count(uint64_t w, uint64_t h) {
    if (!counts) return;
    if (counts->presents == 0) {
        struct timespec t;
        clock_gettime(CLOCK_REALTIME, &t);
        counts->first_ns = (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
    }
    counts->presents += 1;
    counts->pixels += w * h;
}

#define NEXT(name) static void* next; if (!next) next = dlsym(RTLD_NEXT, name)

// Xlib: XPutImage(display, drawable, gc, image, src_x, src_y, dst_x, dst_y, width, height)
int XPutImage(void* d, unsigned long dr, void* gc, void* im, int sx, int sy, int dx, int dy, unsigned w, unsigned h) {
    NEXT("XPutImage");
    count(w, h);
    return ((int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned))next)(d, dr, gc, im, sx, sy, dx, dy, w, h);
}

// XShmPutImage(..., width, height, send_event)
int XShmPutImage(void* d, unsigned long dr, void* gc, void* im, int sx, int sy, int dx, int dy, unsigned w, unsigned h,
                 int ev) {
    NEXT("XShmPutImage");
    count(w, h);
    return ((int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int))next)(d, dr, gc, im, sx, sy, dx, dy, w, h, ev);
}

// XCB returns a cookie (an unsigned int in a struct); the arguments are passed through unchanged.
typedef struct { unsigned int sequence; } Cookie;

// xcb_put_image(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data)
Cookie xcb_put_image(void* c, uint8_t format, uint32_t dr, uint32_t gc, uint16_t w, uint16_t h, int16_t x, int16_t y,
                     uint8_t pad, uint8_t depth, uint32_t len, const uint8_t* data) {
    NEXT("xcb_put_image");
    count(w, h);
    return ((Cookie(*)(void*, uint8_t, uint32_t, uint32_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*))next)(c, format, dr, gc, w, h, x, y, pad, depth, len, data);
}

// xcb_shm_put_image(c, drawable, gc, total_w, total_h, src_x, src_y, src_w, src_h, dst_x, dst_y, depth, format,
//                   send_event, shmseg, offset)
Cookie xcb_shm_put_image(void* c, uint32_t dr, uint32_t gc, uint16_t tw, uint16_t th, uint16_t sx, uint16_t sy, uint16_t sw,
                         uint16_t sh, int16_t dx, int16_t dy, uint8_t depth, uint8_t format, uint8_t ev, uint32_t seg,
                         uint32_t off) {
    NEXT("xcb_shm_put_image");
    count(sw, sh);
    return ((Cookie(*)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t))next)(c, dr, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format, ev, seg, off);
}
