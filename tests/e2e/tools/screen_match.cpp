// What the X server shows, against what the game says it drew: grabs the whole X screen, writes
// it as a PNG (to look at), and compares the part at X,Y with the game's own screenshot there.
//
//   screen_match GAME.png GRAB.png [X Y]
//
// Prints "game WxH screen WxH differing F", F being the share of the game's pixels whose colour
// differs on the screen by more than a small tolerance in any channel (0: the same picture, 1:
// nothing alike). Exit status 1 when the game's picture cannot be read or the screen not grabbed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kTolerance = 24;  // per channel, out of 255: scaling and blending differ a little

std::uint32_t at(cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffff;
}

bool alike(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (std::abs(d) > kTolerance) return false;
    }
    return true;
}

// The root window's pixels; nullptr without a display.
cairo_surface_t* grab_screen() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    Window root = DefaultRootWindow(display);
    XWindowAttributes a;
    XGetWindowAttributes(display, root, &a);
    XImage* image = XGetImage(display, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, a.width, a.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            auto channel = [p](unsigned long mask) {
                if (mask == 0) return 0u;
                unsigned long v = p & mask;
                while ((mask & 1) == 0) mask >>= 1, v >>= 1;
                return static_cast<unsigned>(v * 255 / mask);
            };
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
        }
    cairo_surface_mark_dirty(s);
    XDestroyImage(image);
    XCloseDisplay(display);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: screen_match GAME.png GRAB.png [X Y]\n");
        return 2;
    }
    const int ox = argc == 5 ? std::atoi(argv[3]) : 0, oy = argc == 5 ? std::atoi(argv[4]) : 0;
    cairo_surface_t* game = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(game) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "screen_match: cannot read %s\n", argv[1]);
        return 1;
    }
    cairo_surface_t* screen = grab_screen();
    if (!screen) {
        std::fprintf(stderr, "screen_match: cannot grab the X screen\n");
        return 1;
    }
    cairo_surface_write_to_png(screen, argv[2]);
    const int gw = cairo_image_surface_get_width(game), gh = cairo_image_surface_get_height(game);
    const int sw = cairo_image_surface_get_width(screen), sh = cairo_image_surface_get_height(screen);
    long differing = 0;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
            const int sx = ox + x, sy = oy + y;
            bool on_screen = sx >= 0 && sy >= 0 && sx < sw && sy < sh;
            differing += !on_screen || !alike(at(game, x, y), at(screen, sx, sy));
        }
    std::printf("game %dx%d screen %dx%d differing %.4f\n", gw, gh, sw, sh,
                gw * gh > 0 ? static_cast<double>(differing) / (static_cast<double>(gw) * gh) : 1.0);
    cairo_surface_destroy(game);
    cairo_surface_destroy(screen);
    return 0;
}
