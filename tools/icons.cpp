// ludo_icons: writes the game's icon ("appicon", the same picture the window shows) into a hicolor
// icon theme tree, as the install and the package take it:
//   OUT/hicolor/<n>x<n>/apps/NAME.png for each size given, and OUT/hicolor/scalable/apps/NAME.svg.
// Usage: ludo_icons OUT_DIR NAME SIZE...
#include <cairo-svg.h>
#include <cairo.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "engine/gfx/resources.hpp"

namespace {

// Must match a name that art::register_all_pictures registers; main looks it up before writing
// anything and exits with 1 when it is not found.
constexpr const char* kPicture = "appicon";
constexpr int kSvgSize = 512;  // the scalable icon's nominal size; its paths scale to any other

// Takes ownership of both the context and the surface and releases them on success and failure
// alike. The context's status is read first because it is gone once the context is destroyed.
bool finish(cairo_t* cr, cairo_surface_t* surface, const std::string& path) {
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // Only an image surface still has to be saved here; an SVG surface got its path when it was
    // created.
    if (status == CAIRO_STATUS_SUCCESS && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        status = cairo_surface_write_to_png(surface, path.c_str());
    // Finishing makes the SVG surface write out the rest of its document, so a write error can
    // appear only now. That is why the surface's status is read afterwards, unless an earlier
    // error is already held.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) std::fprintf(stderr, "ludo_icons: %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return status == CAIRO_STATUS_SUCCESS;
}

// The picture is drawn anew at each size instead of being scaled from one bitmap. A surface that
// failed to be created puts the context in an error state, which finish reports.
bool write_icon(const engine::PictureLibrary::Draw& draw, cairo_surface_t* surface, int size, const std::string& path) {
    cairo_t* cr = cairo_create(surface);
    draw(cr, size, size);
    return finish(cr, surface, path);
}

std::string folder(const std::string& out, const std::string& size_name) {
    std::string dir = out + "/hicolor/" + size_name + "/apps";
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: ludo_icons OUT_DIR NAME SIZE...\n");
        return 2;
    }
    const std::string out = argv[1], name = argv[2];
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) {
        int n = 0;
        std::string_view s = argv[i];
        // The whole argument must be digits: "48px" stops at "p" and is refused, as is a number
        // too large for int. Every size is checked before the first icon is written.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (ec != std::errc() || p != s.data() + s.size() || n < 1 || n > 4096) {
            std::fprintf(stderr, "ludo_icons: \"%s\" is not an icon size (1 to 4096 pixels)\n", argv[i]);
            return 2;
        }
        sizes.push_back(n);
    }
    engine::PictureLibrary pictures;
    art::register_all_pictures(pictures);
    const engine::PictureLibrary::Draw* draw = pictures.find(kPicture);
    if (!draw) {
        std::fprintf(stderr, "ludo_icons: the game has no \"%s\" picture\n", kPicture);
        return 1;
    }
    bool ok = true;
    for (int n : sizes) {
        std::string size_name = std::to_string(n) + "x" + std::to_string(n);
        // The &= does not short-circuit, so a failed icon doesn't keep the others from being
        // written; it only turns the exit status to 1.
        ok &= write_icon(*draw, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n), n,
                         folder(out, size_name) + "/" + name + ".png");
    }
    // folder must run before the surface is created, because cairo opens the SVG file at that
    // path.
    std::string svg = folder(out, "scalable") + "/" + name + ".svg";
    cairo_surface_t* svg_surface = cairo_svg_surface_create(svg.c_str(), kSvgSize, kSvgSize);
    cairo_svg_surface_set_document_unit(svg_surface, CAIRO_SVG_UNIT_PX);
    ok &= write_icon(*draw, svg_surface, kSvgSize, svg);
    return ok ? 0 : 1;
}
