#pragma once
// The layout check: looks at one frame as the scene drawer lists it and the game's painter paints
// it, in a window of some size, and reports what a player would find wrong:
//
//   overlap    a text whose letters run into another text or into a picture that is not behind it
//              (its button's face, its panel, a backdrop that holds the whole text)
//   outside    a text that reaches into the margin of its panel or button (the nearest picture up
//              its hierarchy that holds its middle), or of the window when it has none
//   cut        a text taller than its box: the painter shows only the lines that fit
//   small      a text drawn smaller than kReadablePx at 1280x720
//   contrast   a text whose colour stands out from what is painted behind it less than WCAG's
//              4.5:1, or 3:1 for large text (kLargePx, kLargeBoldPx at 1280x720)
//   control    a control (button, slider, field, scrollbar, a world object that takes taps)
//              narrower or lower than a finger, kFingerMm at the desktop's 96 dots per inch
//   offscreen  a control that lies partly outside the window
//   outside    also a picture (a control's face, an icon) that reaches past the rim of the panel
//              or button it sits on
//
// What a later layer hides (a dimmed screen behind a panel, a full-screen cover) is not looked at.
// Every finding names its object by its path in the scene, so an allow-list can name it too.
//
// [SECTION] Raster     the game's painter on an offscreen target, and the coverage of one item
// [SECTION] Sources    which scene object each drawn item comes from
// [SECTION] Check      the findings of one frame

#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/gfx/camera.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/runtime/scene_drawer.hpp"
#include "engine/gfx/shown_frame.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/viewport.hpp"
#include "support/game_art.hpp"
#include "engine/physics/collider.hpp"
#include "engine/sdl/fonts.hpp"
#include "engine/sdl/painter.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/toast.hpp"

namespace layout_check {

using engine::DrawItem;
using engine::DrawList;
using engine::DrawOp;
using engine::GameObject;
using engine::PixelRect;
using engine::Rect;
using engine::Viewport;

inline constexpr float kReadablePx = 16;                        // at 1280x720
inline constexpr float kLargePx = 24, kLargeBoldPx = 18.66f;    // WCAG's 18 pt and 14 pt bold
inline constexpr float kContrast = 4.5f, kLargeContrast = 3.0f;
inline constexpr float kFingerMm = 7, kDotsPerInch = 96;
inline constexpr float kFingerPx = kFingerMm / 25.4f * kDotsPerInch;
// Room a text keeps from its panel's or button's edges: inside the rim (the panels' and buttons'
// trim is this share of their shorter side; the window keeps as much), a share of its letters'
// size across and down.
inline constexpr float kSideRoomEm = 0.4f, kTopRoomEm = 0.25f, kRimShare = 0.035f;
// The room two texts, or a text and a picture, keep between them.
inline constexpr float kGapEm = 0.25f;

struct Finding {
    std::string kind;
    std::string object;
    std::string other;   // the other text or picture, the panel or "window"
    std::string detail;  // the figures, for the reader
};

inline bool is_text(DrawOp op) {
    return op == DrawOp::Text || op == DrawOp::Label || op == DrawOp::EditText || op == DrawOp::Toast;
}

// [SECTION] Raster

// An item's coverage over a region of the window, 0 to 1 per pixel.
struct Mask {
    PixelRect region;
    std::vector<float> alpha;
    float at(int x, int y) const {
        if (x < region.x || y < region.y || x >= region.x + region.w || y >= region.y + region.h) return 0;
        return alpha[static_cast<std::size_t>(y - region.y) * region.w + (x - region.x)];
    }
    // The smallest box holding every pixel covered at least `level`; empty when none is.
    PixelRect box(float level = 0.5f) const {
        int x0 = region.x + region.w, y0 = region.y + region.h, x1 = region.x - 1, y1 = region.y - 1;
        for (int y = 0; y < region.h; ++y)
            for (int x = 0; x < region.w; ++x)
                if (alpha[static_cast<std::size_t>(y) * region.w + x] >= level) {
                    x0 = std::min(x0, region.x + x);
                    x1 = std::max(x1, region.x + x);
                    y0 = std::min(y0, region.y + y);
                    y1 = std::max(y1, region.y + y);
                }
        return x1 < x0 ? PixelRect{} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

// The game's painter on a software target of one window size, with the game's pictures.
class Raster {
public:
    Raster(int w, int h) : m_w(w), m_h(h) {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (m_renderer) m_painter = std::make_unique<engine::Painter>(testing_support::game_pictures(), m_renderer);
    }
    ~Raster() {
        for (auto& [key, font] : m_fonts)
            if (font) TTF_CloseFont(font);
        m_painter.reset();
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    bool ok() const { return m_painter != nullptr; }
    bool has_font() const { return m_painter && m_painter->has_font(); }
    int width() const { return m_w; }
    int height() const { return m_h; }
    PixelRect window() const { return {0, 0, m_w, m_h}; }

    // The whole frame, as ARGB pixels.
    std::vector<std::uint32_t> paint(const DrawList& list, const Viewport& vp) {
        m_painter->paint(list, vp);
        return read(window());
    }

    // How much of each pixel of `region` the item covers: painted alone over black and over white,
    // in white when it is a text (its letters, whatever their colour), untinted when a picture.
    Mask coverage(const DrawItem& item, const Viewport& vp, PixelRect region) {
        Mask m;
        m.region = region.intersected(window());
        if (m.region.empty()) return m;
        DrawList one;
        one.items.push_back(item);
        DrawItem& it = one.items.back();
        if (it.op != DrawOp::Toast) it.color = {1, 1, 1, 1};
        one.background = {0, 0, 0, 1};
        m_painter->paint(one, vp, m.region);
        std::vector<std::uint32_t> on_black = read(m.region);
        one.background = {1, 1, 1, 1};
        m_painter->paint(one, vp, m.region);
        std::vector<std::uint32_t> on_white = read(m.region);
        m.alpha.resize(on_black.size());
        for (std::size_t i = 0; i < on_black.size(); ++i) {
            int b = (on_black[i] >> 8) & 0xFF, w = (on_white[i] >> 8) & 0xFF;
            m.alpha[i] = std::clamp(1.0f - static_cast<float>(w - b) / 255.0f, 0.0f, 1.0f);
        }
        return m;
    }

    // The pixel size the painter draws a text item at (0 for none).
    int drawn_px(const DrawItem& item) { return m_painter->drawn_px(item); }

    // Whether the painter draws the text item cut in its own box: too large for it even drawn
    // smaller (engine/sdl/painter.hpp), or ended with an ellipsis.
    bool painted_cut(const DrawItem& item, const Viewport& vp) {
        DrawList one;
        one.items.push_back(item);
        m_painter->paint(one, vp);
        return !m_painter->cut_texts().empty();
    }

    // The width of one line of `text` in the game's font at `px` (bold or not); -1 without a font.
    int line_width(const std::string& text, int px, bool bold) {
        TTF_Font*& font = m_fonts[{px, bold}];
        if (!font && engine::system_fonts().found())
            font = TTF_OpenFont((bold ? engine::system_fonts().bold : engine::system_fonts().regular).c_str(), px);
        int w = -1;
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) return -1;
        return w;
    }

    bool write_png(const std::vector<std::uint32_t>& pixels, const std::string& path) const {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_w, m_h);
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < m_h; ++y)
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_w, m_w,
                        reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
        cairo_surface_mark_dirty(image);
        bool ok = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(image);
        return ok;
    }

private:
    std::vector<std::uint32_t> read(PixelRect r) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(r.w) * r.h);
        SDL_Rect rect{r.x, r.y, r.w, r.h};
        SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_ARGB8888, out.data(), r.w * 4);
        return out;
    }

    int m_w, m_h;
    std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<engine::Painter> m_painter;
};

// [SECTION] Sources

// The object a drawn item comes from: items point at their component's text or picture name.
class Sources {
public:
    explicit Sources(engine::Engine& engine) {
        engine.scenes().visit_active([this](GameObject& o) {
            for (const auto& c : o.components()) {
                engine::Behaviour* b = c.get();
                if (auto* img = dynamic_cast<engine::Image*>(b)) add(&img->sprite.name, o);
                else if (auto* t = dynamic_cast<engine::Text*>(b)) add(&t->text, o);
                else if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(b)) add(&sr->sprite.name, o);
                else if (auto* f = dynamic_cast<engine::InputField*>(b)) {
                    add(&f->placeholder, o);
                    add(&f->text(), o);
                } else if (auto* s = dynamic_cast<engine::Slider*>(b)) {
                    for (const engine::Sprite* p : {&s->track_sprite, &s->fill_sprite, &s->handle_sprite}) add(&p->name, o);
                } else if (auto* bar = dynamic_cast<engine::Scrollbar*>(b)) {
                    for (const engine::Sprite* p : {&bar->track_sprite, &bar->handle_sprite}) add(&p->name, o);
                }
            }
        });
        m_toast = &engine.toasts().current();
    }
    // The object, or nullptr for what no object owns (particles, the toast).
    GameObject* of(const DrawItem& item) const {
        auto it = m_objects.find(item.text);
        return it == m_objects.end() ? nullptr : it->second;
    }
    bool is_toast(const DrawItem& item) const { return item.op == DrawOp::Toast && item.text == m_toast; }

private:
    void add(const std::string* key, GameObject& o) { m_objects.emplace(key, &o); }
    std::unordered_map<const std::string*, GameObject*> m_objects;
    const std::string* m_toast = nullptr;
};

// An object's place in its scene: the names from its root down, "A/B/C".
inline std::string path_of(const GameObject* o) {
    std::string path;
    for (; o; o = o->parent()) path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

// [SECTION] Check

namespace detail {

inline PixelRect outward(Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}
// The box an item covers, turned as it is drawn.
inline Rect turned_box(const DrawItem& item) {
    float t = engine::deg_to_rad(item.angle), c = std::fabs(std::cos(t)), s = std::fabs(std::sin(t));
    float w = item.dst.w * c + item.dst.h * s, h = item.dst.w * s + item.dst.h * c;
    engine::Vec2 m = item.dst.center();
    return {m.x - w / 2, m.y - h / 2, w, h};
}
inline PixelRect grown(PixelRect r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }
inline bool meets(PixelRect a, PixelRect b) { return !a.intersected(b).empty(); }
inline std::string str(PixelRect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}
inline std::string fixed(float v, int digits = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// WCAG's relative luminance of an sRGB colour, channels 0 to 1.
inline float luminance(float r, float g, float b) {
    auto lin = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}
inline float contrast(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }

// Where the painter may put an item's pixels: its box, or around a label's point, or the whole
// window for a toast.
inline PixelRect reach(const DrawItem& item, PixelRect window) {
    if (item.op == DrawOp::Toast) return window;
    if (item.op == DrawOp::Label) {
        float w = item.font_px * (static_cast<float>(item.text ? item.text->size() : 0) + 2), h = item.font_px * 3;
        return outward({item.dst.x - w / 2, item.dst.y - h / 2, w, h});
    }
    return grown(outward(turned_box(item)), 1);
}

}  // namespace detail

// Looks at one frame: `list` as the drawer built it for `vp`, painted by `raster`. `run` judges the
// texts' size and contrast too when `judge_text_looks` is set (at 1280x720, where they are judged).
class FrameCheck {
public:
    FrameCheck(engine::Engine& engine, const DrawList& list, const Viewport& vp, Raster& raster)
        : m_engine(engine), m_list(list), m_vp(vp), m_raster(raster), m_sources(engine) {}

    // The painted frame, for the screenshot.
    const std::vector<std::uint32_t>& frame() {
        if (m_frame.empty()) m_frame = m_raster.paint(m_list, m_vp);
        return m_frame;
    }

    std::vector<Finding> run(bool judge_text_looks) {
        collect_texts();
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            Shown& t = m_texts[i];
            if (t.hidden) continue;
            check_overlaps(i);
            check_room(t);
            check_cut(t);
            if (judge_text_looks) {
                check_size(t);
                check_contrast(t);
            }
        }
        check_controls();
        return std::move(m_findings);
    }

private:
    struct Shown {
        std::size_t index = 0;  // in the list
        const DrawItem* item = nullptr;
        GameObject* object = nullptr;
        std::string name;
        Mask mask;
        PixelRect ink;
        bool hidden = false;
    };

    const DrawItem& item(std::size_t i) const { return m_list.items[i]; }
    std::string name_of(const DrawItem& it, GameObject* o) const {
        if (m_sources.is_toast(it)) return "toast";
        return path_of(o);
    }
    void report(std::string kind, std::string object, std::string other, std::string detail) {
        m_findings.push_back({std::move(kind), std::move(object), std::move(other), std::move(detail)});
    }

    // Whether a later item hides all of `box`: a fill of half strength or more over it (a dimmed
    // screen behind a panel), or a picture whose solid pixels cover it.
    bool hidden_after(std::size_t index, PixelRect box) {
        for (std::size_t j = index + 1; j < m_list.items.size(); ++j) {
            const DrawItem& later = item(j);
            if (later.op == DrawOp::Solid) {
                if (later.color.a >= 0.5f && detail::outward(detail::turned_box(later)).contains(box)) return true;
            } else if (later.op == DrawOp::Picture && later.color.a >= 0.9f && m_sources.of(later) &&
                       detail::outward(detail::turned_box(later)).contains(box)) {
                Mask m = m_raster.coverage(later, m_vp, box);
                int solid = 0;
                for (float a : m.alpha) solid += a >= 0.9f;
                if (solid >= 0.95f * static_cast<float>(m.alpha.size())) return true;
            }
        }
        return false;
    }

    void collect_texts() {
        for (std::size_t i = 0; i < m_list.items.size(); ++i) {
            const DrawItem& it = item(i);
            if (!is_text(it.op) || !it.text || it.text->empty() || it.color.a < 0.05f) continue;
            GameObject* o = m_sources.of(it);
            if (!o && !m_sources.is_toast(it)) continue;
            Shown s;
            s.index = i;
            s.item = &it;
            s.object = o;
            s.name = name_of(it, o);
            s.mask = m_raster.coverage(it, m_vp, detail::reach(it, m_raster.window()));
            s.ink = s.mask.box(it.op == DrawOp::Toast ? 0.9f : 0.5f);
            if (s.ink.empty()) continue;  // nothing shows (no font)
            s.hidden = hidden_after(i, s.ink);
            m_texts.push_back(std::move(s));
        }
    }

    int gap_px(const DrawItem& it) const { return std::max(1, static_cast<int>(std::lround(kGapEm * it.font_px))); }

    // Whether `o` is `ancestor` or lies under it.
    static bool under(const GameObject* o, const GameObject* ancestor) {
        for (; o; o = o->parent())
            if (o == ancestor) return true;
        return false;
    }

    // The coverage of picture `j` inside `region` where it still shows after the items painted over
    // it up to `until` (not included): what a dimmed layer, a panel or a cover hides does not count.
    Mask shown_part(std::size_t j, PixelRect region, std::size_t until) {
        Mask m = m_raster.coverage(item(j), m_vp, region);
        if (m.box(0.5f).empty()) return m;
        for (std::size_t k = j + 1; k < until; ++k) {
            const DrawItem& over = item(k);
            if (is_text(over.op) || over.color.a < 0.5f || (over.op == DrawOp::Picture && !m_sources.of(over))) continue;
            const PixelRect box = detail::outward(detail::turned_box(over)).intersected(m.region);
            if (box.empty()) continue;
            if (over.op == DrawOp::Solid) {
                for (int y = box.y; y < box.y + box.h; ++y)
                    for (int x = box.x; x < box.x + box.w; ++x)
                        m.alpha[static_cast<std::size_t>(y - m.region.y) * m.region.w + (x - m.region.x)] = 0;
            } else if (over.op == DrawOp::Picture) {
                Mask cover = m_raster.coverage(over, m_vp, box);
                for (int y = box.y; y < box.y + box.h; ++y)
                    for (int x = box.x; x < box.x + box.w; ++x)
                        if (cover.at(x, y) >= 0.5f) m.alpha[static_cast<std::size_t>(y - m.region.y) * m.region.w + (x - m.region.x)] = 0;
            }
        }
        return m;
    }

    // Whether a solid pixel of `picture` lies within `gap` pixels of a letter of the text (not
    // merely of its box: a turned text's box holds much that it does not cover).
    static bool near_letters(const Shown& t, const Mask& picture, int gap) {
        const PixelRect& r = picture.region;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                if (picture.at(x, y) < 0.5f) continue;
                for (int v = std::max(t.ink.y, y - gap); v <= std::min(t.ink.y + t.ink.h - 1, y + gap); ++v)
                    for (int u = std::max(t.ink.x, x - gap); u <= std::min(t.ink.x + t.ink.w - 1, x + gap); ++u)
                        if (t.mask.at(u, v) >= 0.5f) return true;
            }
        return false;
    }

    // The picture that holds the text: an ancestor's (its own included) whose box holds the text's
    // middle. A picture it hangs beside (a label under its icon) does not hold it.
    bool holds(GameObject* p, const Shown& t, const DrawItem& pic) const {
        return t.object && under(t.object, p) && covers_point(pic, t.ink.x + t.ink.w / 2.0f, t.ink.y + t.ink.h / 2.0f);
    }
    // Whether a point lies on the picture's box, in its own turned frame.
    static bool covers_point(const DrawItem& pic, float x, float y) {
        const engine::Vec2 m = pic.dst.center();
        const float dx = x - m.x, dy = y - m.y;
        const float a = engine::deg_to_rad(pic.angle), c = std::cos(a), s = std::sin(a);
        const float u = c * dx + s * dy, v = -s * dx + c * dy;
        return std::fabs(u) <= pic.dst.w / 2 && std::fabs(v) <= pic.dst.h / 2;
    }

    // A toast passes over whatever the screen shows, by its nature; where it may not go (over the
    // match's board) is the screens' own test.
    void check_overlaps(std::size_t i) {
        const Shown& t = m_texts[i];
        if (m_sources.is_toast(*t.item)) return;
        const PixelRect near = detail::grown(t.ink, gap_px(*t.item));
        for (std::size_t k = 0; k < i; ++k) {
            const Shown& u = m_texts[k];
            if (u.hidden || !detail::meets(near, u.ink)) continue;
            if (t.object && u.object && t.object == u.object) continue;
            report("overlap", t.name, u.name, detail::str(t.ink) + " meets " + detail::str(u.ink));
        }
        // Pictures: what holds the text, or lies under all of it, is its ground.
        for (std::size_t j = 0; j < m_list.items.size(); ++j) {
            const DrawItem& pic = item(j);
            if (pic.op != DrawOp::Picture || pic.color.a < 0.3f) continue;
            GameObject* p = m_sources.of(pic);
            if (!p || holds(p, t, pic)) continue;
            const PixelRect box = detail::outward(detail::turned_box(pic));
            if (!detail::meets(box, near)) continue;
            const PixelRect region = box.intersected(detail::grown(near, 2));
            Mask shown = shown_part(j, region, j < t.index ? t.index : m_list.items.size());
            const PixelRect solid = shown.box(0.5f);
            if (solid.empty() || !detail::meets(solid, near) || !near_letters(t, shown, gap_px(*t.item))) continue;
            if (j < t.index) {
                // Behind the text: its ground when its solid part holds all of the text.
                Mask whole = m_raster.coverage(pic, m_vp, box);
                if (whole.box(0.5f).contains(near)) continue;
            }
            report("overlap", t.name, path_of(p), detail::str(t.ink) + " meets " + detail::str(solid));
        }
    }

    // The panel or button the text lies in: the nearest picture up its hierarchy, its own
    // included, that holds it, as drawn.
    const DrawItem* container_of(const Shown& t, GameObject** holder) const {
        return picture_holding(t.object, t.ink.x + t.ink.w / 2.0f, t.ink.y + t.ink.h / 2.0f, holder);
    }
    // The nearest picture from `from` up that holds the point (x, y).
    const DrawItem* picture_holding(GameObject* from, float x, float y, GameObject** holder) const {
        for (GameObject* o = from; o; o = o->parent()) {
            auto* img = o->get<engine::Image>();
            if (!img || !img->enabled() || img->sprite.empty()) continue;
            for (const DrawItem& it : m_list.items)
                if (it.op == DrawOp::Picture && it.text == &img->sprite.name && covers_point(it, x, y)) {
                    *holder = o;
                    return &it;
                }
        }
        return nullptr;
    }
    // The solid part of a picture as drawn, inside its rim.
    PixelRect inner_of(const DrawItem& pic) {
        PixelRect outer = m_raster.coverage(pic, m_vp, detail::outward(detail::turned_box(pic))).box(0.5f);
        const int rim = static_cast<int>(std::lround(kRimShare * static_cast<float>(std::min(outer.w, outer.h))));
        return {outer.x + rim, outer.y + rim, outer.w - 2 * rim, outer.h - 2 * rim};
    }

    void check_room(const Shown& t) {
        if (t.item->op == DrawOp::Label || t.item->op == DrawOp::Toast) return;  // free of any box
        GameObject* holder = nullptr;
        const DrawItem* box_item = container_of(t, &holder);
        PixelRect outer = m_raster.window();
        std::string other = "window";
        if (box_item) {
            Mask m = m_raster.coverage(*box_item, m_vp, detail::outward(detail::turned_box(*box_item)));
            outer = m.box(0.5f);
            other = path_of(holder);
        }
        if (outer.empty()) return;
        const float em = t.item->font_px, rim = kRimShare * static_cast<float>(std::min(outer.w, outer.h));
        const int side = static_cast<int>(std::lround(rim + kSideRoomEm * em));
        const int top = static_cast<int>(std::lround(rim + kTopRoomEm * em));
        const PixelRect inner{outer.x + side, outer.y + top, outer.w - 2 * side, outer.h - 2 * top};
        if (!inner.contains(t.ink))
            report("outside", t.name, other, detail::str(t.ink) + " leaves " + detail::str(inner) + " inside " + detail::str(outer));
    }

    // A text taller than its box: painted in a box four times as high, it reaches past the first.
    void check_cut(const Shown& t) {
        if (t.item->op != DrawOp::Text) return;
        DrawItem tall = *t.item;
        tall.dst.y -= 1.5f * tall.dst.h;
        tall.dst.h *= 4;
        Mask m = m_raster.coverage(tall, m_vp, detail::reach(tall, m_raster.window()));
        PixelRect whole = m.box(0.5f), box = detail::grown(detail::outward(detail::turned_box(*t.item)), 1);
        // A text the painter draws smaller to fit its box is not cut.
        if (!whole.empty() && !box.contains(whole) && m_raster.painted_cut(*t.item, m_vp))
            report("cut", t.name, "", "needs " + detail::str(whole) + ", has " + detail::str(box));
    }

    // The size it is drawn at: a line that shrinks to fit its box, as the painter shrinks it, to
    // the largest size down to its least at which it fits.
    float drawn_px(const Shown& t) {
        const DrawItem& it = *t.item;
        // As the painter draws it: a text too large for its box is drawn smaller.
        if (it.op == DrawOp::Text && !it.ellipsis)
            if (int px = m_raster.drawn_px(it); px > 0) return static_cast<float>(px);
        const bool shrinks = (it.op == DrawOp::Text && it.ellipsis) || it.op == DrawOp::EditText;
        if (!shrinks || it.min_font_px <= 0 || !it.text) return it.font_px;
        const int px = static_cast<int>(std::lround(it.font_px)), least = static_cast<int>(std::lround(it.min_font_px));
        const int room = static_cast<int>(std::floor(it.dst.w)) - (it.op == DrawOp::EditText ? std::max(2, px / 14) : 0);
        for (int size = px; size > least; --size) {
            const int w = m_raster.line_width(*it.text, size, it.bold);
            if (w < 0 || w <= room) return static_cast<float>(size);
        }
        return static_cast<float>(least);
    }

    void check_size(const Shown& t) {
        float px = drawn_px(t);
        if (px < kReadablePx - 0.01f) report("small", t.name, "", detail::fixed(px) + " px");
    }

    // The text's colour against what lies behind each of its letters' solid pixels, painted with
    // no text at all: the median of those contrasts.
    void check_contrast(const Shown& t) {
        if (t.item->op == DrawOp::Toast) return;  // the engine's own light on dark box
        if (m_ground.empty()) {
            DrawList bare;
            bare.background = m_list.background;
            for (const DrawItem& it : m_list.items)
                if (!is_text(it.op)) bare.items.push_back(it);
            m_ground = m_raster.paint(bare, m_vp);
        }
        const engine::Color c = t.item->color;
        std::vector<float> ratios;
        for (int y = t.ink.y; y < t.ink.y + t.ink.h; ++y)
            for (int x = t.ink.x; x < t.ink.x + t.ink.w; ++x) {
                if (t.mask.at(x, y) < 0.75f) continue;
                std::uint32_t g = m_ground[static_cast<std::size_t>(y) * m_raster.width() + x];
                float br = ((g >> 16) & 0xFF) / 255.0f, bg = ((g >> 8) & 0xFF) / 255.0f, bb = (g & 0xFF) / 255.0f;
                float fr = c.r * c.a + br * (1 - c.a), fg = c.g * c.a + bg * (1 - c.a), fb = c.b * c.a + bb * (1 - c.a);
                ratios.push_back(detail::contrast(detail::luminance(fr, fg, fb), detail::luminance(br, bg, bb)));
            }
        if (ratios.size() < 3) return;
        std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
        const float median = ratios[ratios.size() / 2];
        const float px = drawn_px(t);
        const bool large = px >= kLargePx || (t.item->bold && px >= kLargeBoldPx);
        const float need = large ? kLargeContrast : kContrast;
        if (median < need)
            report("contrast", t.name, "", detail::fixed(median, 2) + ":1, needs " + detail::fixed(need, 1) + ":1");
    }

    // The index of the first item drawn from `o` or what it holds (its place in the painting
    // order), and its box; false when nothing of it is drawn.
    bool drawn_of(GameObject& o, std::size_t* index, Rect* box) const {
        for (std::size_t i = 0; i < m_list.items.size(); ++i) {
            GameObject* src = m_sources.of(item(i));
            if (src && under(src, &o)) {
                *index = i;
                if (src == &o) *box = detail::turned_box(item(i));
                return true;
            }
        }
        return false;
    }

    void check_controls() {
        struct Control {
            GameObject* object;
            Rect box;
        };
        std::vector<Control> controls;
        const engine::Camera* camera = m_engine.main_camera();
        m_engine.scenes().visit_active([&](GameObject& o) {
            bool takes = false;
            for (const auto& c : o.components()) {
                if (!c->enabled() || !c->handles_taps()) continue;
                if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && !b->interactable) continue;
                if (auto* d = dynamic_cast<engine::DragControl*>(c.get()); d && !d->interactable) continue;
                takes = true;
            }
            if (auto* rt = o.get<engine::RectTransform>(); takes && rt) {
                controls.push_back({&o, m_vp.to_pixel_rect(rt->screen_rect())});
            } else if (auto* col = o.get<engine::Collider>(); col && col->enabled() && col->receives_taps() && camera) {
                const engine::Vec2 screen = m_vp.logical;
                const float units = camera->pixels_per_unit(screen) * m_vp.scale;
                engine::Vec3 s = o.transform().lossy_scale();
                engine::Vec2 c = m_vp.to_pixels(camera->world_to_screen(o.transform().position(), screen));
                float w = col->size().x * std::fabs(s.x) * units, h = col->size().y * std::fabs(s.y) * units;
                controls.push_back({&o, {c.x - w / 2, c.y - h / 2, w, h}});
            }
        });
        const PixelRect window = m_raster.window();
        for (Control& c : controls) {
            std::size_t index = 0;
            Rect drawn = c.box;
            if (!drawn_of(*c.object, &index, &drawn)) continue;  // nothing of it shows
            PixelRect box = detail::outward(c.box);
            if (!detail::meets(box, window) || hidden_after(index, box.intersected(window))) continue;  // not on the screen
            const std::string name = path_of(c.object);
            const float shorter = std::min(c.box.w, c.box.h);
            if (shorter < kFingerPx - 0.01f)
                report("control", name, "", detail::fixed(c.box.w) + "x" + detail::fixed(c.box.h) + " px, a finger is " +
                                                 detail::fixed(kFingerPx) + " px");
            if (!window.contains(box)) report("offscreen", name, "window", detail::str(box));
        }
        check_pictures_in_panels();
    }

    // A picture that sits on a panel or button (the nearest picture up its hierarchy holding its
    // middle), a control's face or an icon, lies inside that panel's rim.
    void check_pictures_in_panels() {
        for (std::size_t i = 0; i < m_list.items.size(); ++i) {
            const DrawItem& pic = item(i);
            GameObject* o = m_sources.of(pic);
            if (pic.op != DrawOp::Picture || !o || pic.color.a < 0.3f || !o->get<engine::Image>() ||
                &o->get<engine::Image>()->sprite.name != pic.text || !o->parent())
                continue;
            const engine::Vec2 mid = pic.dst.center();
            GameObject* holder = nullptr;
            const DrawItem* panel = picture_holding(o->parent(), mid.x, mid.y, &holder);
            if (!panel) continue;
            const PixelRect box = detail::outward(detail::turned_box(pic));
            if (hidden_after(i, box.intersected(m_raster.window()))) continue;
            const PixelRect solid = m_raster.coverage(pic, m_vp, box).box(0.5f);
            const PixelRect inner = inner_of(*panel);
            if (!solid.empty() && !inner.contains(solid))
                report("outside", path_of(o), path_of(holder), detail::str(solid) + " leaves " + detail::str(inner));
        }
    }

    engine::Engine& m_engine;
    const DrawList& m_list;
    const Viewport& m_vp;
    Raster& m_raster;
    Sources m_sources;
    std::vector<Shown> m_texts;
    std::vector<std::uint32_t> m_frame, m_ground;
    std::vector<Finding> m_findings;
};

}  // namespace layout_check
