/*
 * Paints a DrawList through an SDL renderer, keeping rasterised pictures, rendered texts and text
 * measures in caches between frames. A paint raises m_frame, makes the group pictures its region
 * needs, lets plan walk the items front to back to drop hidden ones, then draws the rest back to
 * front. Cache entries carry the frame of their last use, which evict and release_unused go by.
 * With a usable target surface, pictures are kept as premultiplied pixels and copied straight into
 * it where possible; else they are textures with straight alpha. The plan points into the picture
 * cache, so nothing may be pruned until drawing ends.
 */
#include "engine/sdl/painter.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/gfx/resources.hpp"
#include "engine/gfx/text_fit.hpp"
#include "engine/gfx/turned_copy.hpp"
#include "engine/gfx/utf8.hpp"
#include "engine/sdl/fonts.hpp"

// [SECTION] helpers
// [SECTION] textures: pictures and texts
// [SECTION] painting

namespace engine {

// [SECTION] helpers
namespace {
// Textures not used for this many frames are let go, checked every kEvictEvery frames.
constexpr std::uint64_t kKeepFrames = 300;
constexpr std::uint64_t kEvictEvery = 120;
constexpr int kMaxRaster = 8192;
// A picture whose size changes again within kAnimatedWithin frames counts as animated for
// kAnimatedFor frames.
constexpr std::uint64_t kAnimatedWithin = 30;
constexpr std::uint64_t kAnimatedFor = 60;
// Text measures kept; past this many, those the paint at hand has not used are let go.
constexpr std::size_t kMaxFits = 512;
// A text too large for its box (a translation longer than the English) is drawn smaller, down to
// this share of its size, before it is cut.
constexpr double kSmallestFit = 0.55;

// Clamps, then rounds to the nearest step: 0.5 gives 0.5 * 255 + 0.5 = 128, and 1.2 gives 255.
// plan and the direct copy test opacity on this rounded value, so an alpha of 0.999 counts as
// full.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
SDL_Color sdl_color(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

void tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

// A soft dark box with round ends, behind a toast's text.
void draw_rounded_box(cairo_t* cr, int w, int h) {
    double r = std::min(w, h) * 0.5;
    cairo_new_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}
const std::string kToastBox = "\x01toast-box";  // never a library name
const std::string kGroupPrefix = "\x01group-";   // and a group's picture, by its key

// Cairo's pixels carry premultiplied alpha; SDL's blending wants it straight. True when every
// pixel is opaque.
bool unpremultiply(unsigned char* data, int w, int h, int stride) {
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t a = p >> 24;
            // Opaque pixels are the same in both forms, and a clear one is left alone, as its
            // alpha would divide by zero. Otherwise each channel is scaled up with rounding: alpha
            // 128 and channel 64 give (64 * 255 + 64) / 128 = 128. The cap holds a channel that is
            // larger than its alpha.
            if (a == 255) continue;
            opaque = false;
            if (a == 0) continue;
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    return opaque;
}

std::size_t mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }
}  // namespace

std::size_t Painter::KeyHash::operator()(const PictureKey& k) const {
    return mix(mix(std::hash<std::string>{}(k.name), static_cast<std::size_t>(k.w)), static_cast<std::size_t>(k.h));
}
std::size_t Painter::KeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h = mix(h, static_cast<std::size_t>(k.px));
    h = mix(h, static_cast<std::size_t>(k.wrap));
    return mix(h, static_cast<std::size_t>(k.bold) * 4 + static_cast<std::size_t>(k.align));
}
// What a and b hold depends on the kind: the width for Ellipsis, the smallest size and the width
// for Shrink, width and height for Box, zeros for Width. The kind is part of the key so that equal
// numbers from different questions stay apart.
std::size_t Painter::KeyHash::operator()(const FitKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (int v : {k.px, k.a, k.b}) h = mix(h, static_cast<std::size_t>(v));
    return mix(h, static_cast<std::size_t>(k.bold) * 4 + static_cast<std::size_t>(k.kind));
}

// Rounds a length up to a rung of a ladder, so a picture that grows smoothly reuses a few rasters
// instead of needing a new one for each size. Up to 16 the rungs are multiples of 4 (13 gives 16).
// Above, there are eight to each doubling: for 100, 8 * log2(100) = 53.2 goes up to 54, and
// 2^(54/8) = 107.6 gives 108. The negated first test also sends NaN to 0, and the small offsets
// keep rounding noise from pushing an exact value one rung up.
int Painter::raster_size(float pixels) {
    if (!(pixels >= 0.5f)) return 0;
    int n = static_cast<int>(std::ceil(pixels - 0.01f));
    if (n <= 16) return (n + 3) / 4 * 4;
    double step = std::ceil(8 * std::log2(static_cast<double>(n)) - 1e-9);
    int r = static_cast<int>(std::ceil(std::exp2(step / 8) - 1e-6));
    return std::clamp(std::max(r, n), 1, kMaxRaster);
}

// The painter keeps bare pointers to the renderer and the target, so both must outlive it. A
// target with another pixel layout is not taken up, and pictures then go through textures alone.
Painter::Painter(const PictureLibrary& pictures, SDL_Renderer* renderer, SDL_Surface* target)
    : m_library(pictures), m_renderer(renderer) {
    // The turned copy writes 8-bit channels in the order of ARGB (or XRGB) words.
    if (target && target->format->BytesPerPixel == 4 && target->format->Rmask == 0x00FF0000u &&
        target->format->Gmask == 0x0000FF00u && target->format->Bmask == 0x000000FFu)
        m_target = target;
    if (TTF_Init() == 0) {
        m_ttf = true;
        m_shaper = std::make_unique<TextShaper>();
    } else
        log_error("text", std::string("the text renderer did not start: ") + TTF_GetError());
    m_vertices.reserve(64);
}

// SDL_ttf wants its fonts closed before TTF_Quit, and the shaper is dropped ahead of it as well.
// The renderer must still exist here: SDL_DestroyRenderer frees the textures itself, and the
// pointers kept in the caches would be stale.
Painter::~Painter() {
    forget_textures();
    for (FontFace& face : m_faces)
        if (face.font) TTF_CloseFont(face.font);
    m_shaper.reset();
    if (m_ttf) TTF_Quit();
}

bool Painter::has_font() const { return m_ttf && system_fonts().found(); }

void Painter::forget_textures() {
    for (auto& [key, entry] : m_pictures)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : m_texts)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    m_pictures.clear();
    m_texts.clear();
    if (m_white) SDL_DestroyTexture(m_white);
    m_white = nullptr;
}

// [SECTION] textures: pictures and texts
SDL_Texture* Painter::white() {
    if (!m_white) {
        m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        std::uint32_t pixel = 0xFFFFFFFF;
        if (m_white) {
            SDL_UpdateTexture(m_white, nullptr, &pixel, 4);
            SDL_SetTextureBlendMode(m_white, SDL_BLENDMODE_BLEND);
        }
    }
    return m_white;
}

// Chooses the raster size for a box and leaves the lookup to picture. A picture at rest gets its
// box's own size in whole pixels; one whose size keeps changing moves to the rungs of raster_size
// and is scaled when drawn. Boxes that round to nothing give null.
const Painter::PictureTexture* Painter::picture_for(const std::string& name, const Rect& dst, Make make) {
    int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
    if (w < 1 || h < 1) return nullptr;
    auto it = m_sizes.find(name);
    // The first sight counts as a change, so one more change soon after is enough: first seen in
    // frame 100 and resized in frame 110, a picture is animated until frame 170.
    if (it == m_sizes.end()) it = m_sizes.emplace(name, SizeHistory{w, h, m_frame, 0}).first;
    SizeHistory& size = it->second;
    if (size.w != w || size.h != h) {
        // Two changes within half a second: animated, for the next second at least.
        if (m_frame < size.changed + kAnimatedWithin) size.animated_until = m_frame + kAnimatedFor;
        size.w = w;
        size.h = h;
        size.changed = m_frame;
    }
    if (m_frame < size.animated_until) {
        float longest = std::max(dst.w, dst.h);
        // Both sides take the same factor, which keeps the shape: for a box of 100 by 50 the
        // longer side goes up to 108, f is 1.08, and the raster is 108 by 54.
        float f = raster_size(longest) / longest;
        w = std::clamp(static_cast<int>(std::lround(dst.w * f)), 1, kMaxRaster);
        h = std::clamp(static_cast<int>(std::lround(dst.h * f)), 1, kMaxRaster);
        // settle goes back to these after the paint, so entries of m_sizes must neither move nor
        // go away until then.
        if (make == Make::Yes) m_laddered.push_back(&size);
    }
    return picture(name, std::min(w, kMaxRaster), std::min(h, kMaxRaster), make);
}

// Looks a raster up by name and size and stamps it with this frame. With Make::No nothing is made,
// but an existing raster is still stamped, which is how keep holds on to it. A raster that failed,
// or whose name is unknown, stays as an empty entry: the result is null, without a new attempt in
// each paint.
const Painter::PictureTexture* Painter::picture(const std::string& name, int w, int h, Make make) {
    m_picture_probe.name.assign(name);
    m_picture_probe.w = w;
    m_picture_probe.h = h;
    auto it = m_pictures.find(m_picture_probe);
    if (it == m_pictures.end()) {
        if (make == Make::No) return nullptr;
        it = m_pictures.emplace(m_picture_probe, rasterise(name, w, h)).first;
    }
    it->second.used = m_frame;
    return it->second.texture || !it->second.pixels.empty() ? &it->second : nullptr;
}

Painter::PictureTexture Painter::rasterise(const std::string& name, int w, int h) {
    PictureTexture made;
    const PictureLibrary::Draw* draw = nullptr;
    if (name != kToastBox) {
        draw = m_library.find(name);
        if (!draw) {
            if (m_missing.insert(name).second) log_warning("gfx", "no picture named \"" + name + "\": drawn as nothing");
            return made;
        }
    }
    ++m_rasterised;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log_error("gfx", "cannot rasterise \"" + name + "\" at " + std::to_string(w) + "x" + std::to_string(h));
        cairo_surface_destroy(surface);
        return made;
    }
    cairo_t* cr = cairo_create(surface);
    if (draw)
        (*draw)(cr, w, h);
    else
        draw_rounded_box(cr, w, h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (m_target) {
        // Kept as cairo made it (premultiplied) for the painter's own copies.
        made.pixels.resize(static_cast<std::size_t>(w) * h);
        made.width = w;
        made.height = h;
        made.opaque = true;
        // Copied row by row, because cairo's rows may be longer than w pixels. Cairo's ARGB32 has
        // the same word layout as the target, so no channel has to move. The opacity scan stops at
        // the first pixel whose alpha is not 255.
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            std::copy(row, row + w, made.pixels.begin() + static_cast<std::ptrdiff_t>(y) * w);
            for (int x = 0; x < w && made.opaque; ++x) made.opaque = row[x] >> 24 == 255;
        }
        cairo_surface_destroy(surface);
        return made;
    }
    made.opaque = unpremultiply(data, w, h, stride);
    made.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made.texture) {
        SDL_UpdateTexture(made.texture, nullptr, data, stride);
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    } else {
        log_error("gfx", std::string("cannot make a texture: ") + SDL_GetError());
    }
    cairo_surface_destroy(surface);
    return made;
}

// There is one open font for regular and one for bold, and its size is switched on demand. The
// pointer is therefore shared: a later call with another size changes the font an earlier caller
// still holds, so fetch it again right before use. Opening is tried once for each face; after a
// failure the result stays null.
TTF_Font* Painter::font(int px, bool bold) {
    if (!has_font()) return nullptr;
    FontFace& face = m_faces[bold ? 1 : 0];
    if (face.failed) return nullptr;
    if (!face.font) {
        const FontFiles& files = system_fonts();
        face.font = TTF_OpenFont((bold ? files.bold : files.regular).c_str(), px);
        if (!face.font) {
            face.failed = true;
            log_error("text", std::string("cannot open the font: ") + TTF_GetError());
            return nullptr;
        }
        face.px = px;
    }
    if (face.px != px && TTF_SetFontSize(face.font, px) == 0) face.px = px;
    return face.font;
}

// Cuts a text to the code points a box could show at this size, so that later work does not grow
// with its full length. A height of 0 stands for a single line. The result is a view, so the text
// behind s has to outlive it.
std::string_view Painter::fitting(std::string_view s, int px, bool bold, float width, float height) {
    int line_skip = 0;  // one line whatever its height: the font is not needed
    if (height > 0) {
        TTF_Font* f = font(px, bold);
        line_skip = f ? TTF_FontLineSkip(f) : px;
    }
    return first_code_points(s, visible_code_points(px, width, height, line_skip));
}

// Does for texts what picture does for pictures. Colour is no part of the key, since tint adds it
// at drawing. A text that gave no texture is kept as an empty entry and is not rendered again
// while it stays in use.
const Painter::TextTexture* Painter::text(std::string_view s, int px, bool bold, int wrap, TextAlign align, Make make) {
    m_text_probe.text.assign(s);
    m_text_probe.px = px;
    m_text_probe.wrap = wrap;
    m_text_probe.bold = bold;
    m_text_probe.align = align;
    auto it = m_texts.find(m_text_probe);
    if (it == m_texts.end()) {
        if (make == Make::No) return nullptr;
        TextTexture made;
        if (SDL_Surface* surface = render(sanitize_utf8(s), px, bold, wrap, align, &made.line_skip)) {
            ++m_rasterised;
            made.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
            made.w = surface->w;
            made.h = surface->h;
            SDL_FreeSurface(surface);
            if (made.texture) SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        }
        it = m_texts.emplace(m_text_probe, made).first;
    }
    it->second.used = m_frame;
    return it->second.texture ? &it->second : nullptr;
}

// Returns a surface the caller has to free, or null for an empty text or a missing font. The
// alignment is set on every way to SDL_ttf because it sticks to the shared font and may be left
// over from another text.
SDL_Surface* Painter::render(const std::string& clean, int px, bool bold, int wrap, TextAlign align, int* line_skip) {
    TTF_Font* f = font(px, bold);
    if (!f || clean.empty()) return nullptr;
    if (m_shaper && TextShaper::needs_shaping(clean)) return m_shaper->render(clean, px, bold, wrap, align, line_skip);
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // A line that fits is rendered as tight as its glyphs; longer texts break into lines as wide
    // as the box.
    int width = 0;
    TTF_SizeUTF8(f, clean.c_str(), &width, nullptr);
    // A wrap of 0 or less means no width limit, so only the text's own line breaks split it. With
    // a limit of 200, a text 180 wide stays one line and gets a surface of its own width, while
    // one 230 wide is wrapped.
    bool one_line = clean.find('\n') == std::string::npos && (wrap <= 0 || width <= wrap);
    const SDL_Color white{255, 255, 255, 255};
    if (line_skip) *line_skip = TTF_FontLineSkip(f);
    return one_line ? TTF_RenderUTF8_Blended(f, clean.c_str(), white)
                    : TTF_RenderUTF8_Blended_Wrapped(f, clean.c_str(), white, static_cast<Uint32>(std::max(0, wrap)));
}

// Has to run after the drawing, as the plan points into m_pictures. An entry last used in frame
// 100 is stale from frame 401 on and goes at the next check, in frame 480. The maps hold bare
// pointers, so a texture is destroyed before its entry is erased.
void Painter::evict() {
    auto stale = [this](std::uint64_t used) { return used + kKeepFrames < m_frame; };
    for (auto it = m_pictures.begin(); it != m_pictures.end();) {
        if (!stale(it->second.used)) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = m_pictures.erase(it);
    }
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (!stale(it->second.used)) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = m_texts.erase(it);
    }
    std::erase_if(m_fits, [&](const auto& entry) { return stale(entry.second.used); });
}

// Stricter than evict: only what the last paint used survives. This relies on keep having stamped
// the items that show outside a partial paint, whose textures would otherwise have to be made
// again.
void Painter::release_unused() {
    auto release = [this](auto& textures) {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.used == m_frame) {
                ++it;
                continue;
            }
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        }
    };
    release(m_pictures);
    release(m_texts);
    std::erase_if(m_fits, [this](const auto& entry) { return entry.second.used != m_frame; });
}

// Takes pictures that have come to rest off the ladder and tells whether there were any; the next
// paint then rasterises them at their exact size. It empties the last paint's list, so a second
// call without a paint in between returns false.
bool Painter::settle() {
    bool any = false;
    for (SizeHistory* size : m_laddered) {
        // Its size did not change in the last paint, so it stands still now. (A picture shown at
        // two sizes at once changes in every paint: it stays on the ladder.)
        if (size->changed == m_frame || size->animated_until <= m_frame) continue;
        any = true;
        size->animated_until = 0;
    }
    m_laddered.clear();
    return any;
}

// [SECTION] painting
void Painter::paint(const DrawList& list, const Viewport& vp) { paint(list, vp, target_of(vp)); }

// Adds the part of a box inside m_clip to the tally of filled pixels. Turning is ignored, so for
// turned items this is an estimate. With a clip of 100 by 100 at 0,0, a box of 20 by 20 at 90,90
// adds 10 * 10 = 100.
void Painter::count(float x, float y, float w, float h) {
    float x0 = std::max(x, static_cast<float>(m_clip.x)), y0 = std::max(y, static_cast<float>(m_clip.y));
    float x1 = std::min(x + w, static_cast<float>(m_clip.x + m_clip.w)), y1 = std::min(y + h, static_cast<float>(m_clip.y + m_clip.h));
    if (x1 > x0 && y1 > y0) m_filled += std::lround((x1 - x0) * (y1 - y0));
}

// Walks the list from its end, the frontmost item, and fills m_plan with what has to be drawn,
// front first. It returns true when a single opaque item covers the whole clip, so that no ground
// is needed. m_covers holds what is hidden within this clip, m_hiders what is hidden on the whole
// screen. Pictures are rasterised here, before the drawing starts, and only if they are not found
// hidden.
bool Painter::plan(const DrawList& list, const Viewport& vp, PixelRect clip, PixelRect screen) {
    m_plan.clear();
    m_covers.clear();
    m_hiders.clear();
    bool ground_covered = false;
    for (std::size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& item = list.items[i];
        if (item.op == DrawOp::Picture && !item.text) continue;
        PixelRect bounds = bounds_of(item, vp).intersected(screen);
        if (bounds.empty()) continue;  // it shows nowhere
        PixelRect shown = bounds.intersected(clip);
        bool hidden = ground_covered || shown.empty();
        for (std::size_t c = 0; !hidden && c < m_covers.size(); ++c) hidden = m_covers[c].contains(shown);
        if (hidden) {
            // Unless it lies inside this paint or under an opaque item in front of it, it may show
            // outside the paint: its textures are still in use.
            bool nowhere = shown == bounds;
            for (std::size_t c = 0; !nowhere && c < m_hiders.size(); ++c) nowhere = m_hiders[c].contains(bounds);
            if (!nowhere) keep(item);
            continue;
        }
        const PictureTexture* picture = nullptr;
        if (item.op == DrawOp::Picture && !(picture = picture_for(*item.text, item.dst))) continue;
        if (item.op == DrawOp::Group && !(picture = group_picture(item))) continue;
        m_plan.push_back({&item, picture});
        bool opaque = item.op == DrawOp::Solid || (picture && picture->opaque);
        // Only an upright, wholly filled and fully opaque item may hide what is behind it. A tint
        // can change its colour without letting anything through, so the alpha alone is looked at.
        if (opaque && item.angle == 0 && item.fill == FillMethod::None && channel(item.color.a) == 255) {
            // The pixels of `area` it surely paints: a pixel in from each edge, whatever the
            // rounding, but up to an edge of the area that it reaches (so a full-screen layer
            // covers it all). In this paint's clip they hide what is behind; on the whole screen
            // they tell what behind them shows nowhere.
            const Rect& r = item.dst;
            // In an area from 0 to 200, an item from 10.4 to 110.4 surely paints from 12 (11 + 1)
            // to 109 (110 - 1). In an area that starts at 20, the left end is the area's own edge,
            // 20.
            auto surely_painted = [&r](PixelRect area) {
                auto from = [](float v, int edge) { return v <= edge ? edge : static_cast<int>(std::ceil(v)) + 1; };
                auto to = [](float v, int edge) { return v >= edge ? edge : static_cast<int>(std::floor(v)) - 1; };
                int x0 = from(r.x, area.x), y0 = from(r.y, area.y);
                int x1 = to(r.x + r.w, area.x + area.w), y1 = to(r.y + r.h, area.y + area.h);
                return PixelRect{x0, y0, x1 - x0, y1 - y0}.intersected(area);
            };
            PixelRect cover = surely_painted(clip), hider = surely_painted(screen);
            if (!cover.empty()) m_covers.push_back(cover);
            if (!hider.empty()) m_hiders.push_back(hider);
            ground_covered = ground_covered || cover == clip;
            // Covering the clip alone does not end the walk: items further back may still show
            // outside it, and keep has to see them.
            if (hider == screen) break;  // all that is behind shows nowhere
        }
    }
    return ground_covered;
}

// The frame number goes up first, as the cache entries touched from here on are stamped with it.
// Groups come before the region because making one calls paint_region itself, which overwrites
// m_plan and m_clip. evict comes last, when the plan is no longer read. An empty region counts as
// a frame but draws nothing.
void Painter::paint(const DrawList& list, const Viewport& vp, PixelRect region) {
    ++m_frame;
    m_filled = 0;
    m_laddered.clear();
    m_cut.clear();
    region = region.intersected(target_of(vp));
    if (region.empty()) return;
    make_groups(list, vp, region);
    paint_region(list, vp, region, Ground::Background);
    if (m_frame % kEvictEvery == 0) evict();
}

std::string Painter::group_name(const DrawItem& item) { return kGroupPrefix + std::to_string(item.group_key); }

// Only looks up; make_groups does the making. Both must round and cap the size in the same way, or
// the lookup would miss.
const Painter::PictureTexture* Painter::group_picture(const DrawItem& item) {
    int w = static_cast<int>(std::lround(item.dst.w)), h = static_cast<int>(std::lround(item.dst.h));
    if (w < 1 || h < 1) return nullptr;
    return picture(group_name(item), std::min(w, kMaxRaster), std::min(h, kMaxRaster), Make::No);
}

// Paints each group that shows in the region into a picture of its own, unless one is cached. The
// cache goes by group_key and size, so while a picture is kept, changed contents show only under a
// new key or at a new size.
void Painter::make_groups(const DrawList& list, const Viewport& vp, PixelRect region) {
    for (const DrawItem& item : list.items) {
        if (item.op != DrawOp::Group || bounds_of(item, vp).intersected(region).empty()) continue;
        int w = std::min(static_cast<int>(std::lround(item.dst.w)), kMaxRaster);
        int h = std::min(static_cast<int>(std::lround(item.dst.h)), kMaxRaster);
        if (w < 1 || h < 1 || group_picture(item)) continue;
        PictureTexture made;
        made.texture = SDL_RenderTargetSupported(m_renderer)
                           ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)
                           : nullptr;
        if (made.texture) {
            ++m_rasterised;
            SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
            SDL_SetRenderTarget(m_renderer, made.texture);
            m_group.items.assign(list.group_items.begin() + item.group_first,
                                 list.group_items.begin() + item.group_first + item.group_count);
            // The viewport spans just the picture, so the group's items are placed from its own
            // top left corner. Ground::Clear leaves it transparent where no item paints.
            Viewport own;
            own.logical = {static_cast<float>(w), static_cast<float>(h)};
            own.pixel_width = w;
            own.pixel_height = h;
            paint_region(m_group, own, target_of(own), Ground::Clear);
            if (m_target) {
                // Kept as premultiplied pixels for the turned copy; the texture goes.
                made.pixels.resize(static_cast<std::size_t>(w) * h);
                // Reads from the current render target, so it has to come before the previous one
                // is put back. If it fails, the pixels are emptied and the group stays a texture.
                if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, made.pixels.data(), w * 4) == 0) {
                    for (std::uint32_t& p : made.pixels) {
                        std::uint32_t a = p >> 24;
                        auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
                        p = a << 24 | times((p >> 16) & 255) << 16 | times((p >> 8) & 255) << 8 | times(p & 255);
                    }
                    made.width = w;
                    made.height = h;
                } else {
                    made.pixels.clear();
                }
            }
            SDL_SetRenderTarget(m_renderer, previous);
            SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
            if (!made.pixels.empty()) {
                SDL_DestroyTexture(made.texture);
                made.texture = nullptr;
            }
        } else if (m_missing.insert(kGroupPrefix).second) {
            log_error("gfx", std::string("cannot make a group's picture: ") + SDL_GetError());
        }
        // Filled in again, since painting the group's own pictures went through the same probe.
        m_picture_probe.name = group_name(item);
        m_picture_probe.w = w;
        m_picture_probe.h = h;
        made.used = m_frame;
        m_pictures.emplace(m_picture_probe, std::move(made));
    }
}

// Paints black bars outside the logical screen, then the ground, then the planned items. It serves
// both the target and a group's picture. m_clip must match the clip set on the renderer, because
// count and the direct copies in draw_picture go by it.
void Painter::paint_region(const DrawList& list, const Viewport& vp, PixelRect region, Ground ground) {
    const PixelRect target = target_of(vp);
    region = region.intersected(target);
    if (region.empty()) return;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);

    // The logical screen in whole pixels; nothing is drawn on the bars around it, which are black.
    PixelRect screen;
    if (vp.scale > 0) {
        Rect area = vp.area();
        screen = PixelRect{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(std::lround(area.w)),
                           static_cast<int>(std::lround(area.h))}
                     .intersected(target);
    }
    m_clip = region;
    SDL_Rect whole{region.x, region.y, region.w, region.h};
    SDL_RenderSetClipRect(m_renderer, &whole);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    const PixelRect clip = region.intersected(screen);
    // The bars: the parts of the region above, below, left and right of the screen.
    const PixelRect bars[] = {{region.x, region.y, region.w, screen.y - region.y},
                              {region.x, screen.y + screen.h, region.w, region.y + region.h - screen.y - screen.h},
                              {region.x, screen.y, screen.x - region.x, screen.h},
                              {screen.x + screen.w, screen.y, region.x + region.w - screen.x - screen.w, screen.h}};
    // With a target of 1920 by 1080 and a screen of 1440 by 1080 at x 240, the left bar runs from
    // 0 to 240, and the right one starts at 1680 and is 1920 - 240 - 1440 = 240 wide; the other
    // two have no height. The side bars span only the screen's rows, so corners are not painted
    // twice. Without a screen the whole region is one bar.
    for (const PixelRect& bar : bars) {
        PixelRect b = screen.empty() ? region : bar.intersected(region);
        if (clip == region || b.empty()) continue;
        SDL_Rect r{b.x, b.y, b.w, b.h};
        SDL_RenderFillRect(m_renderer, &r);
        m_filled += b.area();
        if (screen.empty()) break;
    }
    if (clip.empty()) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    m_clip = clip;
    SDL_Rect sdl_clip{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(m_renderer, &sdl_clip);

    if (!plan(list, vp, clip, screen)) {
        SDL_Color fill = sdl_color(list.background);
        if (ground == Ground::Clear) fill = SDL_Color{0, 0, 0, 0};
        // Blending is off so that the fill replaces what is there. For a group this writes real
        // transparency, which a blended fill with alpha 0 would not do.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, fill.r, fill.g, fill.b, ground == Ground::Clear ? 0 : 255);
        SDL_RenderFillRect(m_renderer, &sdl_clip);
        m_filled += clip.area();
    }

    for (std::size_t i = m_plan.size(); i-- > 0;) {
        const DrawItem& item = *m_plan[i].item;
        switch (item.op) {
            case DrawOp::Picture: draw_picture(item, *m_plan[i].picture); break;
            case DrawOp::Solid:
                if (item.angle == 0 && item.fill == FillMethod::None) {
                    SDL_Color c = sdl_color(item.color);
                    SDL_SetRenderDrawBlendMode(m_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
                    SDL_FRect r{item.dst.x, item.dst.y, item.dst.w, item.dst.h};
                    SDL_RenderFillRectF(m_renderer, &r);
                    count(r.x, r.y, r.w, r.h);
                } else if (SDL_Texture* t = white()) {
                    draw_picture(item, t);
                }
                break;
            case DrawOp::Text: draw_text(item); break;
            case DrawOp::Label: draw_label(item); break;
            case DrawOp::EditText: draw_edit_text(item); break;
            case DrawOp::Toast: draw_toast(item); break;
            case DrawOp::Group: draw_group(item, *m_plan[i].picture); break;
        }
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
}

void Painter::draw_picture(const DrawItem& item, SDL_Texture* t, bool opaque) {
    const Rect& r = item.dst;
    if (r.w <= 0 || r.h <= 0) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    if (item.fill == FillMethod::Radial360) {
        // A fan from the centre, clockwise from the top, over `fill_amount` of a full turn.
        float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
        if (amount <= 0) return;
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, hw = r.w / 2, hh = r.h / 2;
        const float end = amount * 2 * static_cast<float>(M_PI);
        const float corner = std::atan2(hw, hh);
        // The edge of the box bends at its corners, so the fan needs a point at each one it
        // passes, or it would cut them off. corner is the angle from the top to the upper right
        // corner, and the others mirror it. On a half filled square, end is 180 degrees and the
        // stops at 45 and 135 give three triangles: 0 to 45, 45 to 135 and 135 to 180.
        const float stops[] = {corner, static_cast<float>(M_PI) - corner, static_cast<float>(M_PI) + corner,
                               2 * static_cast<float>(M_PI) - corner};
        const float turn = deg_to_rad(item.angle), tc = std::cos(turn), ts = std::sin(turn);
        SDL_Color color = sdl_color(item.color);
        // Finds where a ray at angle theta leaves the box: (dx, dy) is its direction, and k the
        // shorter of the stretches to a side edge and to the top or bottom edge. At 0 degrees dx
        // is 0, its stretch counts as endless, and k = hh gives the middle of the top edge. The
        // position is turned about the centre but the texture coordinate is not, so the picture
        // turns along with the box.
        auto vertex = [&](float theta) {
            float dx = std::sin(theta), dy = -std::cos(theta);
            float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
            float x = dx * k, y = dy * k;
            SDL_Vertex v;
            v.position = {cx + tc * x - ts * y, cy + ts * x + tc * y};
            v.color = color;
            // Clamped: the software renderer refuses coordinates a rounding error outside 0..1.
            v.tex_coord = {std::clamp((x + hw) / r.w, 0.0f, 1.0f), std::clamp((y + hh) / r.h, 0.0f, 1.0f)};
            return v;
        };
        SDL_Vertex centre;
        centre.position = {cx, cy};
        centre.color = color;
        centre.tex_coord = {0.5f, 0.5f};
        m_vertices.clear();
        float from = 0;
        auto wedge = [&](float to) {
            m_vertices.push_back(centre);
            m_vertices.push_back(vertex(from));
            m_vertices.push_back(vertex(to));
            from = to;
        };
        for (float stop : stops)
            if (stop < end) wedge(stop);
        wedge(end);
        // The colour travels in the vertices, so a tint left on the shared texture by an earlier
        // draw is put back to neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_FRect box{r.x, r.y, r.w * amount, r.h};  // about the share of the box the fan covers
        count(box.x, box.y, box.w, box.h);
        SDL_RenderGeometry(m_renderer, t, m_vertices.data(), static_cast<int>(m_vertices.size()), nullptr, 0);
        return;
    }
    tint(t, item.color);
    SDL_SetTextureBlendMode(t, opaque && item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    SDL_FPoint centre{r.w / 2, r.h / 2};
    if (item.fill == FillMethod::Horizontal) {
        float amount = std::clamp(item.fill_amount, 0.0f, 1.0f);
        // Source and box are cut by the same share, so the picture is uncovered and not squeezed:
        // at 0.25, a texture 200 wide in a box 100 wide gives 50 of its columns to 25 pixels.
        src.w = static_cast<int>(std::lround(tw * amount));
        dst.w = r.w * amount;
        if (src.w <= 0 || dst.w <= 0) return;
        // Turned left for right, the picture fills from its right end.
        if (item.flip_x) dst.x = r.x + r.w - dst.w;
    }
    int flip = (item.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (item.flip_y ? SDL_FLIP_VERTICAL : 0);
    count(dst.x, dst.y, dst.w, dst.h);
    if (item.angle == 0 && flip == 0)
        SDL_RenderCopyF(m_renderer, t, &src, &dst);  // the plain copy: a software renderer's fast path
    else
        SDL_RenderCopyExF(m_renderer, t, &src, &dst, item.angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

// Makes a texture for a picture kept as pixels once the renderer has to draw it. The conversion
// works on a copy, because direct copies still need the premultiplied pixels. The texture then
// stays with the picture; after a failure it is tried again at the next draw.
SDL_Texture* Painter::texture_of(const PictureTexture& picture) {
    if (picture.texture || picture.pixels.empty()) return picture.texture;
    std::vector<std::uint32_t> plain(picture.pixels);
    unpremultiply(reinterpret_cast<unsigned char*>(plain.data()), picture.width, picture.height, picture.width * 4);
    picture.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!picture.texture) {
        log_error("gfx", std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(picture.texture, nullptr, plain.data(), picture.width * 4);
    SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
    return picture.texture;
}

// Copies the picture straight into the target surface when it has pixels and needs no tint, flip
// or fill; anything else goes through a texture. While a group is painted a render target is set
// and the surface is the wrong place to write, so that goes through the renderer as well.
void Painter::draw_picture(const DrawItem& item, const PictureTexture& picture) {
    auto white = [](Color c) { return channel(c.r) == 255 && channel(c.g) == 255 && channel(c.b) == 255 && channel(c.a) == 255; };
    if (m_target && !picture.pixels.empty() && item.fill == FillMethod::None && !item.flip_x && !item.flip_y &&
        white(item.color) && !SDL_GetRenderTarget(m_renderer) && item.dst.w > 0 && item.dst.h > 0) {
        SDL_RenderFlush(m_renderer);  // what the renderer has still to paint goes first
        if (SDL_MUSTLOCK(m_target) && SDL_LockSurface(m_target) != 0) return;
        TargetPixels target{static_cast<std::uint32_t*>(m_target->pixels), m_target->w, m_target->h, m_target->pitch / 4};
        PixelsView view{picture.pixels.data(), picture.width, picture.height, picture.width};
        // At rest, a box 64.3 wide has a picture of 64 pixels and is itself cut to 64 below, so it
        // is copied plainly. One 64.6 wide has a picture of 65 against 64 and goes through
        // turned_copy even when upright.
        const Rect& r = item.dst;
        count(r.x, r.y, r.w, r.h);
        // Whole pixels as the renderer takes them: a copy at its own size is pixel for pixel.
        if (item.angle == 0 && static_cast<int>(r.w) == picture.width && static_cast<int>(r.h) == picture.height)
            plain_copy(view, target, m_clip, static_cast<int>(r.x), static_cast<int>(r.y));
        else
            turned_copy(view, target, m_clip, r, item.angle);
        if (SDL_MUSTLOCK(m_target)) SDL_UnlockSurface(m_target);
        return;
    }
    if (SDL_Texture* t = texture_of(picture)) draw_picture(item, t, picture.opaque);
}

void Painter::draw_group(const DrawItem& item, const PictureTexture& picture) { draw_picture(item, picture); }

// Draws the part of a text inside the box, unscaled. The box's edges are rounded inward so that
// nothing spills over: from 10.3 to 110.7 leaves 11 to 110, and a text 120 wide at x 5 then loses
// its first 6 columns and shows 99.
void Painter::blit_clipped(const TextTexture& t, int x, int y, Rect box, Color color, const DrawItem& item) {
    int bx0 = static_cast<int>(std::ceil(box.x)), by0 = static_cast<int>(std::ceil(box.y));
    int bx1 = static_cast<int>(std::floor(box.x + box.w)), by1 = static_cast<int>(std::floor(box.y + box.h));
    int vx0 = std::max(x, bx0), vy0 = std::max(y, by0);
    int vx1 = std::min(x + t.w, bx1), vy1 = std::min(y + t.h, by1);
    if (vx1 <= vx0 || vy1 <= vy0) return;
    SDL_Rect src{vx0 - x, vy0 - y, vx1 - vx0, vy1 - vy0};
    SDL_FRect dst{static_cast<float>(vx0), static_cast<float>(vy0), static_cast<float>(vx1 - vx0), static_cast<float>(vy1 - vy0)};
    // Turned with its element, about the element's centre.
    SDL_FPoint centre{item.dst.x + item.dst.w / 2 - dst.x, item.dst.y + item.dst.h / 2 - dst.y};
    tint(t.texture, color);
    count(dst.x, dst.y, dst.w, dst.h);
    if (item.angle == 0)
        SDL_RenderCopyF(m_renderer, t.texture, &src, &dst);
    else
        SDL_RenderCopyExF(m_renderer, t.texture, &src, &dst, item.angle, &centre, SDL_FLIP_NONE);
}

template <class Work>
const Painter::Fit& Painter::measured(FitKind kind, std::string_view s, int px, int a, int b, bool bold, Work work) {
    // The shared probe is read again after work has run, so work must not call measured itself.
    // The returned reference holds for the rest of the paint, as entries used in this frame are
    // not let go; when a paint has used them all, the cache grows past kMaxFits.
    m_fit_probe.text.assign(s);
    m_fit_probe.px = px;
    m_fit_probe.a = a;
    m_fit_probe.b = b;
    m_fit_probe.bold = bold;
    m_fit_probe.kind = kind;
    auto it = m_fits.find(m_fit_probe);
    if (it == m_fits.end()) {
        if (m_fits.size() >= kMaxFits) std::erase_if(m_fits, [this](const auto& entry) { return entry.second.used != m_frame; });
        Fit made;
        work(made);
        it = m_fits.emplace(m_fit_probe, std::move(made)).first;
    }
    it->second.used = m_frame;
    return it->second;
}

// Returns the line itself if it fits, else its longest beginning that fits with an ellipsis after
// it, cut between code points so that no character is split. When nothing fits, the ellipsis alone
// comes back, which may be wider than asked. Without a font the text is returned uncut.
const std::string& Painter::fit_line(std::string_view s, int px, bool bold, int width) {
    return measured(FitKind::Ellipsis, s, px, width, 0, bold, [&](Fit& fit) {
        static const std::string kEllipsis = "\xE2\x80\xA6";
        std::string& line = fit.line;
        line = sanitize_utf8(s);
        TTF_Font* f = font(px, bold);
        auto fits = [&](const std::string& l) { return measure(l, f, px, bold) <= width; };
        if (!f || fits(line)) return;
        std::vector<std::size_t> starts;  // where each code point begins
        for (std::size_t i = 0; i < line.size(); i = next_code_point(line, i)) starts.push_back(i);
        // The most code points that still fit with the ellipsis after them.
        std::size_t lo = 0, hi = starts.size();
        auto with_ellipsis = [&](std::size_t n) {
            std::string l = line.substr(0, n < starts.size() ? starts[n] : line.size());
            while (!l.empty() && l.back() == ' ') l.pop_back();
            return l + kEllipsis;
        };
        // Halving search: lo fits or is 0, and what lies above hi does not fit. mid rounds up,
        // since with lo 3 and hi 4 rounding down would give 3 again and the loop would not end.
        while (lo < hi) {
            std::size_t mid = (lo + hi + 1) / 2;
            if (fits(with_ellipsis(mid))) lo = mid;
            else hi = mid - 1;
        }
        line = with_ellipsis(lo);
    }).line;
}

// Finds the largest size from min_px to px at which the text fits on one line. If none does, the
// result is min_px and the caller has to cut the text. A min_px at or above px means no shrinking.
int Painter::shrunk_size(std::string_view s, int px, int min_px, bool bold, int width) {
    min_px = std::max(2, min_px);
    if (min_px >= px) return px;
    return measured(FitKind::Shrink, s, px, min_px, width, bold, [&](Fit& fit) {
        std::string clean = sanitize_utf8(s);
        auto fits = [&](int size) {
            TTF_Font* f = font(size, bold);
            return !f || measure(clean, f, size, bold) <= width;
        };
        fit.value = px;
        if (fits(px)) return;
        // With px 20, min_px 12 and a text that fits up to 15, mid is 16 (too wide, hi becomes
        // 15), then 14 and 15 (both fit), so lo ends at 15.
        int lo = min_px, hi = px - 1;  // the answer is lo when nothing fits
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
        fit.value = lo;
    }).value;
}

int Painter::line_width(std::string_view s, int px, bool bold) {
    return measured(FitKind::Width, s, px, 0, 0, bold, [&](Fit& fit) {
        if (TTF_Font* f = font(px, bold)) fit.value = measure(sanitize_utf8(s), f, px, bold);
    }).value;
}

// Like shrunk_size, but for wrapped text in both directions. Each size tried is really rendered,
// because the line breaks move with the size; measured keeps the result so this is not repeated in
// each paint. No surface, as for an empty text, counts as fitting.
int Painter::boxed_size(std::string_view s, int px, bool bold, int width, int height, TextAlign align) {
    return measured(FitKind::Box, s, px, width, height, bold, [&](Fit& fit) {
        const std::string clean = sanitize_utf8(s);
        auto fits = [&](int size) {
            SDL_Surface* surface = render(clean, size, bold, width, align, nullptr);
            if (!surface) return true;
            bool inside = surface->w <= width + 1 && surface->h <= height + 1;
            SDL_FreeSurface(surface);
            return inside;
        };
        fit.value = px;
        if (fits(px)) return;
        // With px 30 the smallest size is ceil(16.5) = 17. It is taken even if the text does not
        // fit at it, and draw_text then cuts.
        int lo = std::max(2, static_cast<int>(std::ceil(px * kSmallestFit))), hi = px - 1;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (fits(mid)) lo = mid;
            else hi = mid - 1;
        }
        fit.value = std::min(lo, px);
    }).value;
}

// Gives the width of one line. A failed measurement returns over a billion, so the text counts as
// too wide. The font passed in must already be at size px.
int Painter::measure(const std::string& s, TTF_Font* latin, int px, bool bold) {
    if (m_shaper && TextShaper::needs_shaping(s)) return m_shaper->width(s, px, bold);
    int w = 0;
    return TTF_SizeUTF8(latin, s.c_str(), &w, nullptr) == 0 ? w : 1 << 30;
}

// Decides the size, the cut and the texture of an item's text. Drawing and keep both come through
// here and so arrive at the same cache keys. With Make::No the measures may still be worked out,
// but no texture is made. shown.px is filled in only at the end, not on an early return.
Painter::ShownText Painter::text_of(const DrawItem& item, Make make) {
    ShownText shown;
    int px = static_cast<int>(std::lround(item.font_px));
    if (px < 2 || !item.text) return shown;
    const std::string& s = *item.text;
    const Rect& b = item.dst;
    int screen_w = 0, screen_h = 0;
    switch (item.op) {
        case DrawOp::Text: {
            int wrap = static_cast<int>(std::floor(b.w));
            if (wrap < 1 || b.h < 1) return shown;
            if (item.ellipsis && item.min_font_px > 0) {
                int min_px = static_cast<int>(std::lround(item.min_font_px));
                // Cut for the smallest size allowed, as that has room for the most characters; a
                // cut made for px could drop some that would show after shrinking.
                px = shrunk_size(fitting(s, std::max(2, min_px), item.bold, b.w, 0), px, min_px, item.bold, wrap);
            } else if (!item.ellipsis) {
                // Must stay the same formula as the lower end of the search in boxed_size, or the
                // text measured there could be cut too short.
                const int smallest = std::max(2, static_cast<int>(std::ceil(px * kSmallestFit)));
                px = boxed_size(fitting(s, smallest, item.bold, b.w, b.h), px, item.bold, wrap,
                                static_cast<int>(std::floor(b.h)), item.align);
            }
            // Cut to what the box can show first: a text of any length then costs only that.
            std::string_view cut = fitting(s, px, item.bold, b.w, item.ellipsis ? 0 : b.h);
            shown.shortened = cut.size() < s.size();
            if (item.ellipsis) {
                const std::string& line = fit_line(cut, px, item.bold, wrap);
                shown.shortened = shown.shortened || line != cut;
                shown.texture = text(line, px, item.bold, 0, item.align, make);
            } else {
                shown.texture = text(cut, px, item.bold, wrap, item.align, make);
            }
            break;
        }
        case DrawOp::Label:
            SDL_GetRendererOutputSize(m_renderer, &screen_w, &screen_h);
            shown.texture = text(fitting(s, px, item.bold, static_cast<float>(screen_w), static_cast<float>(screen_h)), px,
                                 item.bold, 0, TextAlign::Center, make);
            break;
        case DrawOp::EditText:
            if (b.w < 1 || b.h < 1) return shown;
            if (item.min_font_px > 0) {
                int min_px = static_cast<int>(std::lround(item.min_font_px));
                // Room for the caret after the last character. It is taken at the full size, so
                // the caret of the shrunk text, which follows the same formula, is no wider.
                int caret_room = std::max(2, px / 14);
                px = shrunk_size(fitting(s, std::max(2, min_px), item.bold, b.w, 0), px, min_px, item.bold,
                                 static_cast<int>(b.w) - caret_room);
            }
            // One line: the part around the caret that the box can show.
            shown.caret = item.caret > 0 ? static_cast<std::size_t>(item.caret) : 0;
            shown.line = code_points_around(s, &shown.caret, visible_code_points(px, b.w, 0, 0));
            if (!shown.line.empty()) shown.texture = text(shown.line, px, item.bold, 0, TextAlign::Left, make);
            break;
        case DrawOp::Toast: {
            // A toast grows upward and downward from its centre line, up to the screen's height.
            int wrap = std::max(1, static_cast<int>(b.w) - 2 * px);
            SDL_GetRendererOutputSize(m_renderer, &screen_w, &screen_h);
            shown.texture = text(fitting(s, px, false, static_cast<float>(wrap), static_cast<float>(screen_h)), px, false,
                                 wrap, TextAlign::Center, make);
            break;
        }
        case DrawOp::Picture:
        case DrawOp::Solid:
        case DrawOp::Group: return shown;
    }
    shown.px = px;
    return shown;
}

// The box is centred on the middle of the item's top edge. At size 16 the padding is 16 and 10, so
// a text of 200 by 20 gets a box of 232 by 40.
Rect Painter::toast_box(const DrawItem& item, const TextTexture& t) const {
    int px = static_cast<int>(std::lround(item.font_px));
    int pad_x = px, pad_y = px * 5 / 8;
    float cx = item.dst.x + item.dst.w / 2, cy = item.dst.y;
    float bw = static_cast<float>(t.w + 2 * pad_x), bh = static_cast<float>(t.h + 2 * pad_y);
    return {std::round(cx - bw / 2), std::round(cy - bh / 2), bw, bh};
}

// Stamps the cached textures of an item that is not drawn now but may show outside this paint.
// Each case has to ask for the same keys as the drawing does, or the wrong entries would be kept.
// A toast's box takes its size from the text, so it is looked up only when the text is cached.
void Painter::keep(const DrawItem& item) {
    switch (item.op) {
        case DrawOp::Picture: picture_for(*item.text, item.dst, Make::No); break;
        case DrawOp::Solid: break;
        case DrawOp::Toast:
            if (const TextTexture* t = text_of(item, Make::No).texture) picture_for(kToastBox, toast_box(item, *t), Make::No);
            break;
        case DrawOp::Text:
        case DrawOp::Label:
        case DrawOp::EditText: text_of(item, Make::No); break;
        case DrawOp::Group: group_picture(item); break;
    }
}

void Painter::draw_text(const DrawItem& item) {
    const ShownText shown_text = text_of(item, Make::Yes);
    const TextTexture* t = shown_text.texture;
    if (!t) return;
    const Rect& b = item.dst;
    if (shown_text.shortened || t->w > b.w + 1 || t->h > b.h + 1) m_cut.push_back(*item.text);
    float x = item.align == TextAlign::Left    ? b.x
              : item.align == TextAlign::Right ? b.x + b.w - t->w
                                               : b.x + (b.w - t->w) / 2;
    // Centred in its box. A text taller than its box shows the first lines that fit whole,
    // centred; a box lower than one line shows the top of the first.
    Rect clip = b;
    float y = b.y + (b.h - t->h) / 2;
    if (t->h > b.h) {
        // A text 80 high with lines of 20 in a box 50 high shows two lines: shown is 40, the text
        // starts 5 below the box's top, and the clip ends after the second line instead of halfway
        // through the third.
        int lines = t->line_skip > 0 ? static_cast<int>(b.h / t->line_skip) : 0;
        float shown = static_cast<float>(lines * t->line_skip);
        y = lines > 0 ? std::round(b.y + (b.h - shown) / 2) : b.y;
        if (lines > 0) clip = {b.x, y, b.w, std::min(shown, b.y + b.h - y)};
    }
    blit_clipped(*t, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), clip, item.color, item);
}

void Painter::draw_label(const DrawItem& item) {
    const TextTexture* t = text_of(item, Make::Yes).texture;
    if (!t) return;
    // The item's position is the label's centre, and its width and height play no part.
    SDL_FRect dst{std::round(item.dst.x - t->w / 2.0f), std::round(item.dst.y - t->h / 2.0f), static_cast<float>(t->w),
                  static_cast<float>(t->h)};
    tint(t->texture, item.color);
    count(dst.x, dst.y, dst.w, dst.h);
    if (item.angle == 0)
        SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(m_renderer, t->texture, nullptr, &dst, item.angle, nullptr, SDL_FLIP_NONE);
}

// Draws back to front: the selection, the text, the line under text being composed, the caret. An
// empty text has no texture but may still have a caret, so a null texture does not end the method.
void Painter::draw_edit_text(const DrawItem& item) {
    ShownText shown = text_of(item, Make::Yes);
    const int px = shown.px;
    const Rect& b = item.dst;
    // Fetched after text_of, whose shrinking may have left the shared font at another size.
    TTF_Font* f = px > 0 ? font(px, item.bold) : nullptr;
    if (!f) return;
    const TextTexture* t = shown.texture;
    int line_h = TTF_FontHeight(f);
    int caret_x = shown.caret > 0 ? line_width(shown.line.substr(0, shown.caret), px, item.bold) : 0;
    // The line scrolls left just enough to keep the caret inside the box.
    int caret_w = std::max(2, px / 14);
    // In a box 100 wide with the caret at 130 and 2 wide, scroll is 32, which puts the caret at 98
    // to 100, just inside the right edge.
    int scroll = std::max(0, caret_x + caret_w - static_cast<int>(b.w));
    int x = static_cast<int>(std::lround(b.x)) - scroll;
    int y = static_cast<int>(std::lround(b.y + (b.h - line_h) / 2));
    // A span of the text, in bytes of the whole text, as pixels from the line's start (clipped to
    // the part of the text the line shows).
    const std::size_t line_start = item.text ? static_cast<std::size_t>(shown.line.data() - item.text->data()) : 0;
    auto span = [&](int from, int to, int* x0, int* x1) {
        if (from < 0 || to <= from) return false;
        // If the line starts at byte 10 and has 20 bytes, a span from 5 to 15 becomes 0 to 5, and
        // one from 40 to 50 becomes 20 to 20, which is empty and not drawn.
        auto local = [&](int at) {
            std::size_t off = static_cast<std::size_t>(at) > line_start ? static_cast<std::size_t>(at) - line_start : 0;
            return std::min(off, shown.line.size());
        };
        std::size_t a = local(from), z = local(to);
        if (z <= a) return false;
        *x0 = a > 0 ? line_width(shown.line.substr(0, a), px, item.bold) : 0;
        *x1 = line_width(shown.line.substr(0, z), px, item.bold);
        return true;
    };
    auto bar = [&](int x0, int x1, int top, int height, Color color) {
        SDL_Texture* w = white();
        if (!w) return;
        DrawItem box = item;
        float left = std::max(b.x, static_cast<float>(x + x0)), right = std::min(b.x + b.w, static_cast<float>(x + x1));
        if (right <= left) return;
        box.dst = {left, static_cast<float>(top), right - left, static_cast<float>(height)};
        box.fill = FillMethod::None;
        box.color = color;
        draw_picture(box, w);
    };
    int x0 = 0, x1 = 0;
    if (span(item.select_from, item.select_to, &x0, &x1)) bar(x0, x1, y, line_h, Color{0.35f, 0.55f, 1.0f, 0.45f});
    if (t) blit_clipped(*t, x, y, b, item.color, item);
    if (span(item.compose_from, item.compose_to, &x0, &x1))
        bar(x0, x1, y + line_h - std::max(2, px / 14), std::max(2, px / 14), item.color);
    if (item.caret >= 0) {
        SDL_Texture* w = white();
        if (!w) return;
        DrawItem bar = item;
        bar.dst = {static_cast<float>(x + caret_x), static_cast<float>(y), static_cast<float>(caret_w), static_cast<float>(line_h)};
        bar.fill = FillMethod::None;
        draw_picture(bar, w);
    }
}

void Painter::draw_toast(const DrawItem& item) {
    const TextTexture* t = text_of(item, Make::Yes).texture;
    if (!t) return;
    float cx = item.dst.x + item.dst.w / 2, cy = item.dst.y;
    DrawItem back;
    back.dst = toast_box(item, *t);
    // The box fades along with the text: an item alpha of 0.5 gives it 0.44.
    back.color = {0.08f, 0.08f, 0.1f, 0.88f * item.color.a};
    if (const PictureTexture* box = picture_for(kToastBox, back.dst)) draw_picture(back, *box);
    SDL_FRect dst{std::round(cx - t->w / 2.0f), std::round(cy - t->h / 2.0f), static_cast<float>(t->w), static_cast<float>(t->h)};
    tint(t->texture, item.color);
    count(dst.x, dst.y, dst.w, dst.h);
    SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
}

}  // namespace engine
