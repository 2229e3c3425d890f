/*
 * Draws one named picture when constructed, then keeps only the finished surface, from which
 * pixels are read, counted by alpha or compared between two renderings. Counting and comparing
 * both go through the same pixel reader, which does no range check, so callers stay inside the
 * width and height.
 */
#pragma once
// Renders a registered picture into a cairo image surface and reads its pixels, for the art tests.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/gfx/resources.hpp"
#include "support/game_art.hpp"

namespace art_test {

using testing_support::game_pictures;
using testing_support::game_sounds;

struct Pixel {
    int r, g, b, a;  // premultiplied, 0 to 255
};

class Rendered {
public:
    Rendered(const std::string& name, int w, int h)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), m_w(w), m_h(h) {
        cairo_t* cr = cairo_create(m_surface);
        // An unknown name draws nothing, which leaves the surface fully transparent without
        // setting an error, so the status alone does not reveal a missing picture.
        if (const auto* draw = game_pictures().find(name)) (*draw)(cr, w, h);
        // The status belongs to the context, so it is copied out before the context is destroyed.
        m_status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    ~Rendered() { cairo_surface_destroy(m_surface); }
    Rendered(const Rendered&) = delete;
    Rendered& operator=(const Rendered&) = delete;

    cairo_status_t status() const { return m_status; }
    int width() const { return m_w; }
    int height() const { return m_h; }

    Pixel at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
        // ARGB32 is one native-endian word with alpha on top, so shifts work on either byte order:
        // 0x80400000 gives a=128, r=64, g=0, b=0.
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF), int(p >> 24)};
    }

    int count_opaque(int min_alpha = 200) const {
        int n = 0;
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) n += at(x, y).a >= min_alpha;
        return n;
    }

private:
    cairo_surface_t* m_surface;
    int m_w, m_h;
    cairo_status_t m_status = CAIRO_STATUS_SUCCESS;
};

// The share of pixels on which two renderings of the same size visibly differ.
inline double difference(const Rendered& a, const Rendered& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            Pixel p = a.at(x, y), q = b.at(x, y);
            // The largest channel difference decides, not the sum: 40 in all four channels still
            // counts as alike, 41 in one does not.
            int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            differ += d > 40;
        }
    }
    return double(differ) / (a.width() * a.height());
}

}  // namespace art_test
