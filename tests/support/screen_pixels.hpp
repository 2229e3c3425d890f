#pragma once
// A frame of a backend read back through its screenshot, for checks on pixels.

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/backend.hpp"

namespace testing_support {

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * w + x]; }
    // Pixels inside [x0, x1) x [y0, y1) for which `pred` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += pred(at(x, y)) ? 1 : 0;
        return n;
    }
};

// Draws the backend's frame and reads it back from a screenshot written to `png`.
inline Pixels capture(engine::Backend& backend, const std::string& png) {
    backend.draw();
    Pixels p;
    EXPECT_TRUE(backend.screenshot(png));
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    p.w = cairo_image_surface_get_width(s);
    p.h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.argb.push_back(reinterpret_cast<std::uint32_t*>(data + y * stride)[x]);
    cairo_surface_destroy(s);
    return p;
}

// A screenshot file of this process's own in the temporary folder, removed with it.
struct ShotFile {
    explicit ShotFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()) + ".png")).string()) {}
    ~ShotFile() { std::filesystem::remove(path); }
    std::string path;
};

}  // namespace testing_support
